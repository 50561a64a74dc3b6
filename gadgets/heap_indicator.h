// THeapIndicator: a one-row view that shows the free heap figure, right-aligned.
#pragma once

#include <cstdint>

#include "framework/views/view.h"

namespace tui {

// No palette of its own: colour 2 of the owner (the normal status-line text).
class THeapIndicator : public TView {
public:
    explicit THeapIndicator(const TRect& Bounds);

    // Reads and stores the free heap figure, then shows it right-aligned (a longer figure
    // shows its first Size.X digits).
    void Draw() override;

    // Redraws when the free heap figure differs from the one shown.
    void Update();

    int32_t ShownFree = 0;  // the figure that Draw last showed, clamped to 32 bits
};
using PHeapIndicator = THeapIndicator*;

}  // namespace tui
