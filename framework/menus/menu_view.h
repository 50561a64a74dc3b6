// TMenuView, TMenuBar and TMenuBox: the menu bar, its drop-down boxes and the menu session.
#pragma once

#include <picklist/framework/menus/menu.h>
#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

class TMenuView;
using PMenuView = TMenuView*;

// The common part of bars and boxes: items by position, shortcut letter or hot key, and the
// modal menu session. Palette: see MenuPalette (1 normal, 2 disabled, 3 shortcut,
// 4 selected, 5 selected disabled, 6 selected shortcut).
class TUI_API TMenuView : public TView {
public:
    // Does not take over AMenu.
    TMenuView(const TRect& Bounds, PMenu AMenu, PMenuView AParentMenu);

    TPalette GetPalette() const override;
    // Follows cmCommandSetChanged: items of disabled commands are dimmed and inert.
    void HandleEvent(TEvent& Event) override;
    // The menu session of this view and the boxes it opens: returns the command of the
    // chosen item, or 0 when the menus were closed without a choice.
    uint16_t Execute() override;
    // The help context of the highlighted item, else of the parent's.
    uint16_t GetHelpCtx() override;

    // Where Item lies, in this view's coordinates.
    virtual TRect GetItemRect(PMenuItem Item) const = 0;

    // The item whose "~" letter is Ch (case ignored), or null.
    PMenuItem FindItem(char Ch) const;
    // The command item of an enabled command with hot key KeyCode, anywhere in the tree.
    PMenuItem HotKey(uint16_t KeyCode) const;

    PMenu Menu;
    PMenuView ParentMenu;
    PMenuItem Current = nullptr;  // the highlighted item; null while a bar is idle

protected:
    // Runs Execute from Entry (highlighted; with Drop also opened, or chosen when it is a
    // command item) or, when Entry is null, from the event First.
    uint16_t Session(PMenuItem Entry, bool Drop, const TEvent* First);
    // Fills cells From..To-1 in Item's colours with its name from TextX; returns the colour
    // pair used (low: text, high: shortcut).
    uint16_t DrawItem(TDrawBuffer& B, PMenuItem Item, int From, int To, int TextX) const;
    // The label drawn at the right of an item in a box: its key label, or a submenu mark.
    static std::string_view Label(PMenuItem Item);
    // Menu's Default when it can be highlighted, else its first item that can.
    PMenuItem DefaultItem() const;

    bool Horizontal = false;  // items side by side (bar) or one per row (box)

private:
    // How a session view ended; Forward hands Carried to the parent view to handle.
    enum class TExit { None, Close, CloseAll, Choose, Forward };

    void Dispatch(TEvent& Event);
    void MouseAction(const TEvent& Event);
    void KeyAction(const TEvent& Event);
    // Shortcut letters, Alt+letters and hot keys; what a box cannot use goes to its parent.
    void LetterAction(const TEvent& Event);
    void CommandAction(const TEvent& Event);
    // Opens Current's submenu, or chooses Current when it is an enabled command item.
    void Activate();
    void OpenSubMenu();
    void Finish(TExit How, uint16_t Command = 0);
    void Forward(const TEvent& Event);
    void Step(int Delta);
    void Highlight(PMenuItem Item);
    PMenuItem ItemAt(TPoint Local) const;
    // True when the mouse lies on an item of an open ancestor that is not already open.
    bool OverOtherAncestorItem(TPoint Mouse) const;
    bool OverChain(TPoint Mouse) const;
    TRect SubMenuBounds(PMenu SubMenu) const;
    PGroup RootGroup() const;

    TExit Exit = TExit::None;
    uint16_t Chosen = 0;
    TEvent Carried;            // an event to handle before reading the next one
    bool OpenOnStart = false;  // Execute starts by activating Current
    bool Opened = false;       // moving along a bar drops the new entry's box down
};

// The top row: " Name " per entry from column 0. Owns its menu tree. A click or Alt+an
// entry's letter drops that entry's box; cmMenu (F10) only highlights the default entry, whose
// box Down or Enter drops. Turns item hot keys into commands (ofPreProcess).
class TUI_API TMenuBar : public TMenuView {
public:
    // Takes over AMenu.
    TMenuBar(const TRect& Bounds, PMenu AMenu);
    ~TMenuBar() override;

    void Draw() override;
    void HandleEvent(TEvent& Event) override;
    TRect GetItemRect(PMenuItem Item) const override;

private:
    // Runs a session (see Session), then issues the chosen command with PutEvent once the
    // menus have closed.
    void Open(PMenuItem Entry, bool Drop, const TEvent* First);
};
using PMenuBar = TMenuBar*;

// A drop-down box: a blank margin, a single frame, the items one per row with their key
// labels right-aligned; separators join the frame. Shadowed. Inserted into the application
// while open.
class TUI_API TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect& Bounds, PMenu AMenu, PMenuView AParentMenu);

    void Draw() override;
    // Stays within the screen after it shrinks (see KeepInOwner).
    void CalcBounds(TRect& Bounds, TPoint Delta) override;
    TRect GetItemRect(PMenuItem Item) const override;

    // The size a box needs for Menu.
    static TPoint SizeFor(PMenu Menu);
};
using PMenuBox = TMenuBox*;

}  // namespace tui
