// THeapIndicator: a one-row view that shows the free heap figure, right-aligned.
#pragma once

#include <cstdint>
#include <optional>

#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// No palette of its own: colour 2 of the owner (the normal status-line text).
class TUI_API THeapIndicator : public TView {
public:
    explicit THeapIndicator(const TRect& Bounds);

    // Stores and shows the free heap figure, right-aligned (a longer figure shows its first
    // Size.X digits): the one Update has just read, else a fresh reading.
    void Draw() override;

    // Reads the free heap figure once and redraws when it differs from the one shown.
    void Update();

    int32_t ShownFree = 0;  // the figure that Draw last showed, clamped to 32 bits

private:
    std::optional<int32_t> Reading;  // set by Update for the Draw it causes
};
using PHeapIndicator = THeapIndicator*;

}  // namespace tui
