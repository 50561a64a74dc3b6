// TDialog: a gray, movable, closable window whose modal loop ends on OK, Cancel, Yes and No.
#pragma once

#include <string_view>

#include <picklist/framework/views/window.h>
#include <picklist/platform/export.h>

namespace tui {

// Palette (33 entries, mapped to application entries 32-64):
//  1 frame passive        2 frame active         3 frame icons          4 scroll bar page
//  5 scroll bar controls  6 static text          7 label normal         8 label selected
//  9 label shortcut      10 button normal       11 button default      12 button selected
// 13 button disabled     14 button shortcut     15 button shadow       16 cluster normal
// 17 cluster selected    18 cluster shortcut    19 input normal        20 input selected
// 21 input arrows        22 history arrow       23 history sides       24 history bar page
// 25 history bar controls 26 list normal        27 list focused        28 list selected
// 29 list divider        30 information pane    31 cluster disabled    32 reserved
// 33 list match (the characters that a filter matched)
class TUI_API TDialog : public TWindow {
public:
    TDialog(const TRect& Bounds, std::string_view ATitle);

    TPalette GetPalette() const override;
    // Esc puts the command cmCancel and Enter the broadcast cmDefault as the pending event;
    // in a modal dialog the commands cmOK, cmCancel, cmYes and cmNo end the loop with
    // themselves.
    void HandleEvent(TEvent& Event) override;
    // Cancelling is always allowed.
    bool Valid(uint16_t Command) override;
};
using PDialog = TDialog*;

}  // namespace tui
