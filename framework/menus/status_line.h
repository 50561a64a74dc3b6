// TStatusLine: the bottom row of keys that turns key presses and clicks into commands.
#pragma once

#include <picklist/framework/menus/menu.h>
#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// Shows the keys of the definition whose range holds the focused view's help context,
// " Text " each from column 0 (a key without text takes no room). Sees every key first
// (the program hands keys and clicks on it over before routing them; ofPreProcess too) and
// turns the keys of its definition into their commands; a click on a shown key issues its
// command on release over it. Palette (the menu views'): 1 normal, 2 disabled, 3 shortcut,
// 4 selected, 5 selected disabled, 6 selected shortcut.
class TUI_API TStatusLine : public TView {
public:
    // Takes over ADefs.
    TStatusLine(const TRect& Bounds, PStatusDef ADefs);
    ~TStatusLine() override;

    void Draw() override;
    TPalette GetPalette() const override;
    // A key of the definition in force becomes an evCommand in place; a click is tracked
    // and becomes the command of the key released over, or is cleared.
    void HandleEvent(TEvent& Event) override;

    // Redraws when the focused view's help context changed since the last call.
    void Update();

    PStatusDef Defs;
    PStatusItem Items = nullptr;  // the keys of the definition in force

private:
    // Draws the keys with Selected (null: none) highlighted and keeps it for later redraws.
    void DrawSelect(PStatusItem Selected);
    void TrackMouse(TEvent& Event);
    void FindItems(uint16_t Ctx);
    PStatusItem ItemAt(TPoint Mouse) const;
    uint16_t CurrentHelpCtx();

    uint16_t ShownCtx = hcNoContext;
    PStatusItem Pressed = nullptr;  // the key under the held button while a click is tracked
};
using PStatusLine = TStatusLine*;

}  // namespace tui
