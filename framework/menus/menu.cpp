// Building and releasing menu and status-line records.
#include <picklist/framework/menus/menu.h>

namespace tui {

namespace {
// Builds menus and status lines as heap-allocated linked lists, and releases them again. Items are
// created from the last to the first, since each builder takes the already built rest of the list
// as Next, and a finished list is then wrapped in a menu or a status definition. The two dispose
// functions walk the same links and free what hangs from them, so one record must not be linked
// into two lists.
constexpr char MenuPaletteBytes[] = "\x02\x03\x04\x05\x06\x07";
}  // namespace

PMenuItem NewItem(std::string_view Name, std::string_view Param, uint16_t KeyCode, uint16_t Command,
                  uint16_t HelpCtx, PMenuItem Next) {
    auto* Item = new TMenuItem;
    Item->Next = Next;
    Item->Name = Name;
    Item->Command = Command;
    Item->KeyCode = KeyCode;
    Item->HelpCtx = HelpCtx;
    Item->Param = Param;
    return Item;
}

PMenuItem NewSubMenu(std::string_view Name, uint16_t HelpCtx, PMenu SubMenu, PMenuItem Next) {
    auto* Item = new TMenuItem;
    Item->Next = Next;
    Item->Name = Name;
    Item->HelpCtx = HelpCtx;
    Item->SubMenu = SubMenu;
    return Item;
}

// Name stays empty, which is what marks a separator, and Command stays 0.
PMenuItem NewLine(PMenuItem Next) {
    auto* Item = new TMenuItem;
    Item->Next = Next;
    return Item;
}

PMenu NewMenu(PMenuItem Items) {
    return new TMenu{Items, Items};
}

void DisposeMenu(PMenu Menu) {
    if (!Menu) return;
    for (PMenuItem Item = Menu->Items; Item;) {
        // Next must be read before the item is deleted.
        PMenuItem Next = Item->Next;
        DisposeMenu(Item->SubMenu);
        delete Item;
        Item = Next;
    }
    delete Menu;
}

PStatusItem NewStatusKey(std::string_view Text, uint16_t KeyCode, uint16_t Command,
                         PStatusItem Next) {
    return new TStatusItem{Next, std::string(Text), KeyCode, Command};
}

PStatusDef NewStatusDef(uint16_t Min, uint16_t Max, PStatusItem Items, PStatusDef Next) {
    return new TStatusDef{Next, Min, Max, Items};
}

void DisposeStatusDefs(PStatusDef Defs) {
    while (Defs) {
        PStatusDef NextDef = Defs->Next;
        for (PStatusItem Item = Defs->Items; Item;) {
            PStatusItem Next = Item->Next;
            delete Item;
            Item = Next;
        }
        delete Defs;
        Defs = NextDef;
    }
}

TPalette MenuPalette() {
    // The length excludes the literal's closing zero, which would otherwise count as a seventh
    // entry.
    return TPalette(MenuPaletteBytes, sizeof(MenuPaletteBytes) - 1);
}

uint16_t MenuColorIndex(bool Disabled, bool Selected) {
    // A disabled pair repeats one entry, so the shortcut letter does not stand out; 0x0604 means
    // text in entry 4 and the shortcut in entry 6.
    if (Disabled) return Selected ? 0x0505 : 0x0202;
    return Selected ? 0x0604 : 0x0301;
}

}  // namespace tui
