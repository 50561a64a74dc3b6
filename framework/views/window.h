// TWindow: a framed, movable, closable group with a title and standard scroll bars.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <picklist/framework/views/frame.h>
#include <picklist/framework/views/group.h>
#include <picklist/framework/views/scroll_bar.h>
#include <picklist/platform/export.h>

namespace tui {

// Window flags.
enum : uint8_t {
    wfMove = 0x01,
    wfGrow = 0x02,
    wfClose = 0x04,
    wfZoom = 0x08,
};

// Window palettes (TWindow::Palette).
enum : uint8_t {
    wpBlueWindow = 0,
    wpCyanWindow = 1,
    wpGrayWindow = 2,
};

// The Number of a window that has none.
constexpr int16_t wnNoNumber = 0;

// Palette (8 entries, mapped to the application's blue, cyan or gray window entries):
// 1 frame passive, 2 frame active, 3 frame icons, 4 scroll bar page, 5 scroll bar controls,
// 6 scroller normal, 7 scroller selected, 8 reserved.
class TUI_API TWindow : public TGroup {
public:
    // Inserts the frame (from InitFrame) as the first, backmost subview.
    TWindow(const TRect& Bounds, std::string_view ATitle, int16_t ANumber);

    TPalette GetPalette() const override;
    // cmClose (InfoPtr null or this window) closes a closable window: a modal one ends with
    // cmCancel, another one is destroyed when Valid(cmClose). Tab and Shift+Tab move the
    // selection forwards and backwards.
    void HandleEvent(TEvent& Event) override;
    // Selecting the window makes it active (which its frame shows).
    void SetState(uint16_t AState, bool Enable) override;
    // After the grow mode, a centred window is centred again and any other one moved back
    // into the owner as far as it fits (see KeepInOwner).
    void CalcBounds(TRect& Bounds, TPoint Delta) override;

    // Destroys the window when Valid(cmClose); the caller must not touch it afterwards.
    virtual void Close();

    // A scroll bar on the frame: vertical (sbVertical) on the right edge, else horizontal on
    // the bottom edge; sbHandleKeyboard lets it see keys in the post-process phase. The
    // window owns it; the result is a non-owning handle.
    PScrollBar StandardScrollBar(uint16_t AOptions);

    // The frame for a window of Bounds; the window takes it over.
    static PFrame InitFrame(const TRect& Bounds);

    std::string Title;
    uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    int16_t Number;
    uint8_t Palette = wpBlueWindow;
    PFrame Frame = nullptr;  // a subview, owned as such
};
using PWindow = TWindow*;

}  // namespace tui
