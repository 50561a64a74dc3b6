// Menu and status-line records and the functions that build and release them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <picklist/framework/events/event.h>
#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

struct TMenu;
struct TMenuItem;
struct TStatusItem;
struct TStatusDef;
using PMenu = TMenu*;
using PMenuItem = TMenuItem*;
using PStatusItem = TStatusItem*;
using PStatusDef = TStatusDef*;

// One entry of a menu: a command item (Command, KeyCode, Param), a submenu (SubMenu) or a
// separator line (empty Name). Owns Next and SubMenu.
struct TUI_API TMenuItem {
    PMenuItem Next = nullptr;
    std::string Name;  // "~" marks the shortcut letter
    uint16_t Command = 0;
    bool Disabled = false;
    uint16_t KeyCode = kbNoKey;  // the hot key that chooses the item while no menu is open
    uint16_t HelpCtx = hcNoContext;
    std::string Param;        // the key label shown at the right of a command item
    PMenu SubMenu = nullptr;  // set for submenu items only
};

// A list of items; Default is the one highlighted when the menu opens. Owns Items.
struct TUI_API TMenu {
    PMenuItem Items = nullptr;
    PMenuItem Default = nullptr;
};

// Each of these takes over Next (and SubMenu / Items).
TUI_API PMenuItem NewItem(std::string_view Name, std::string_view Param, uint16_t KeyCode,
                          uint16_t Command, uint16_t HelpCtx, PMenuItem Next = nullptr);
TUI_API PMenuItem NewSubMenu(std::string_view Name, uint16_t HelpCtx, PMenu SubMenu,
                             PMenuItem Next = nullptr);
TUI_API PMenuItem NewLine(PMenuItem Next = nullptr);
TUI_API PMenu NewMenu(PMenuItem Items);
// Releases a menu with all its items and submenus; accepts null.
TUI_API void DisposeMenu(PMenu Menu);

// One key of the status line; an empty Text shows nothing but the key still works.
struct TUI_API TStatusItem {
    PStatusItem Next = nullptr;
    std::string Text;  // "~" marks the key name
    uint16_t KeyCode = kbNoKey;
    uint16_t Command = 0;
};

// The keys that apply while the help context lies in Min..Max. Owns Next and Items.
struct TUI_API TStatusDef {
    PStatusDef Next = nullptr;
    uint16_t Min = 0;
    uint16_t Max = 0;
    PStatusItem Items = nullptr;
};

// Each of these takes over Next (and Items).
TUI_API PStatusItem NewStatusKey(std::string_view Text, uint16_t KeyCode, uint16_t Command,
                                 PStatusItem Next = nullptr);
TUI_API PStatusDef NewStatusDef(uint16_t Min, uint16_t Max, PStatusItem Items,
                                PStatusDef Next = nullptr);
// Releases a chain of status definitions with their keys; accepts null.
TUI_API void DisposeStatusDefs(PStatusDef Defs);

// The palette of menu bars, menu boxes and status lines: 1 normal, 2 disabled, 3 shortcut,
// 4 selected, 5 selected disabled, 6 selected shortcut (application entries 2-7).
TUI_API TPalette MenuPalette();
// The colour-index pair (low: text, high: shortcut) of an entry in the given state.
TUI_API uint16_t MenuColorIndex(bool Disabled, bool Selected);

}  // namespace tui
