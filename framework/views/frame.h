// TFrame: the border, title and close icon of a window, and moving it by its top line.
#pragma once

#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// Covers the whole window: a double line while the window is active, a single line
// otherwise, the title centred in the top row, the close icon "[■]" at x 2-4 while the
// window is active and may close; the interior is filled with blanks.
// Palette: 1 passive frame, 2 active frame, 3 icons.
class TUI_API TFrame : public TView {
public:
    explicit TFrame(const TRect& Bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    // Consumes every mouse-down on the top row: the close icon puts cmClose (InfoPtr the
    // window) as the pending event when released on it; elsewhere a left press drags a
    // movable window within its owner.
    void HandleEvent(TEvent& Event) override;
    // Redraws when the window becomes active or passive.
    void SetState(uint16_t AState, bool Enable) override;

private:
    bool CloseIconShown() const;
    void TrackCloseIcon(TEvent& Event);
};
using PFrame = TFrame*;

}  // namespace tui
