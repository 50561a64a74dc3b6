// TMenuView, TMenuBar and TMenuBox: drawing, hot keys and the menu session.
#include <algorithm>
#include <utility>
#include <vector>

#include <picklist/framework/menus/menu_view.h>
#include <picklist/framework/views/group.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

// Runs menus as nested modal loops: a bar or box reads events in Execute, and opening a submenu
// runs a further box's loop inside the current one. A box ends by setting Exit, and OpenSubMenu of
// the view that opened it then reads Exit, Chosen and Carried to decide whether to go on, handle a
// forwarded event itself or end too. Events a box cannot use thus climb one level at a time
// towards the bar, and a chosen command travels the same way until TMenuBar::Open posts it.
// Drawing and mouse hits share GetItemRect in the bar, while a box counts its rows alike in Draw,
// GetItemRect and SizeFor.
bool IsSeparator(PMenuItem Item) {
    return Item->Name.empty();
}

// Sets Disabled on the command items of the tree from the command set; true when any changed.
bool UpdateDisabled(PMenu Menu) {
    bool Changed = false;
    for (PMenuItem P = Menu ? Menu->Items : nullptr; P; P = P->Next) {
        if (P->SubMenu) {
            // The bitwise |= keeps the recursion running after a change was found; a
            // short-circuiting || would leave later submenus stale.
            Changed |= UpdateDisabled(P->SubMenu);
        } else if (P->Command != 0) {
            bool Disabled = !TView::CommandEnabled(P->Command);
            Changed |= Disabled != P->Disabled;
            P->Disabled = Disabled;
        }
    }
    return Changed;
}

// Searches depth first in menu order, so the first command item with the key wins. A submenu
// entry's own KeyCode is not looked at.
PMenuItem FindHotKey(PMenu Menu, uint16_t KeyCode) {
    for (PMenuItem P = Menu ? Menu->Items : nullptr; P; P = P->Next) {
        if (P->SubMenu) {
            if (PMenuItem Found = FindHotKey(P->SubMenu, KeyCode)) return Found;
        } else if (P->Command != 0 && P->KeyCode == KeyCode) {
            return P;
        }
    }
    return nullptr;
}

// The items that can be highlighted (all but separators), in order.
std::vector<PMenuItem> Selectable(PMenu Menu) {
    std::vector<PMenuItem> Items;
    for (PMenuItem P = Menu ? Menu->Items : nullptr; P; P = P->Next) {
        if (!IsSeparator(P)) Items.push_back(P);
    }
    return Items;
}

}  // namespace

// TMenuView

TMenuView::TMenuView(const TRect& Bounds, PMenu AMenu, PMenuView AParentMenu)
    : TView(Bounds), Menu(AMenu), ParentMenu(AParentMenu) {
    EventMask |= evBroadcast;
}

TPalette TMenuView::GetPalette() const {
    return MenuPalette();
}

void TMenuView::HandleEvent(TEvent& Event) {
    TView::HandleEvent(Event);
    if (Event.What == evBroadcast && Event.Command == cmCommandSetChanged && UpdateDisabled(Menu)) {
        DrawView();
    }
}

uint16_t TMenuView::Execute() {
    Exit = TExit::None;
    Chosen = 0;
    // The view without a parent refreshes the whole tree, so the boxes opened below it need not
    // repeat this.
    if (!ParentMenu && UpdateDisabled(Menu)) DrawView();
    // Session sets a bar's Current without drawing, so the highlight first appears here.
    if (Horizontal && Current) DrawView();
    if (std::exchange(OpenOnStart, false)) Activate();
    while (Exit == TExit::None) {
        // Taking Carried out and leaving an empty event makes sure it is handled once; the event
        // source is read only when nothing was carried.
        TEvent Event = std::exchange(Carried, TEvent{});
        if (Event.What == evNothing) GetEvent(Event);
        Dispatch(Event);
    }
    // A box remembers its last highlighted item, so DefaultItem picks it when the same menu opens
    // again.
    if (Current && !Horizontal) Menu->Default = Current;
    return Exit == TExit::Choose ? Chosen : 0;
}

uint16_t TMenuView::GetHelpCtx() {
    // Starts at this view and climbs, so the innermost highlighted item that has a context
    // decides.
    for (PMenuView V = this; V; V = V->ParentMenu) {
        if (V->Current && V->Current->HelpCtx != hcNoContext) return V->Current->HelpCtx;
    }
    return HelpCtx;
}

PMenuItem TMenuView::FindItem(char Ch) const {
    // Zero is what GetAltChar gives for a key that is no Alt+letter, and it must match no item.
    if (Ch == 0) return nullptr;
    for (PMenuItem P : Selectable(Menu)) {
        if (tui::HotKey(P->Name) == UpCase(Ch)) return P;
    }
    return nullptr;
}

PMenuItem TMenuView::HotKey(uint16_t KeyCode) const {
    if (KeyCode == kbNoKey) return nullptr;
    PMenuItem P = FindHotKey(Menu, KeyCode);
    // Asks the command set itself and not P->Disabled, which is only as fresh as the last
    // UpdateDisabled.
    return P && CommandEnabled(P->Command) ? P : nullptr;
}

// Resets what an earlier session left behind before running. A bar opened with Drop false starts
// with Opened false, so Left and Right then move the highlight without dropping boxes.
uint16_t TMenuView::Session(PMenuItem Entry, bool Drop, const TEvent* First) {
    Current = Entry;
    OpenOnStart = Entry && Drop;
    Opened = false;
    Carried = First ? *First : TEvent{};
    return Execute();
}

uint16_t TMenuView::DrawItem(TDrawBuffer& B, PMenuItem Item, int From, int To, int TextX) const {
    uint16_t Colors = GetColor(MenuColorIndex(Item->Disabled, Item == Current));
    B.MoveChar(From, ' ', uint8_t(Colors), To - From);
    B.MoveCStr(TextX, Item->Name, Colors);
    return Colors;
}

std::string_view TMenuView::Label(PMenuItem Item) {
    return Item->SubMenu ? std::string_view("►") : std::string_view(Item->Param);
}

PMenuItem TMenuView::DefaultItem() const {
    std::vector<PMenuItem> Items = Selectable(Menu);
    if (Items.empty()) return nullptr;
    // Default may be null or a separator, for instance when NewMenu got a list that starts with
    // one, so it counts only if it is selectable.
    bool DefaultOk = std::find(Items.begin(), Items.end(), Menu->Default) != Items.end();
    return DefaultOk ? Menu->Default : Items.front();
}

void TMenuView::Dispatch(TEvent& Event) {
    if (Event.What & evMouse) {
        MouseAction(Event);
    } else if (Event.What == evKeyDown) {
        KeyAction(Event);
    } else if (Event.What == evCommand) {
        CommandAction(Event);
    }
}

// Follows the mouse with the button up or down. Outside this view, an event over another item of
// an ancestor is handed up, a press off the whole chain closes the menus, and the rest is ignored.
// Inside, moving highlights, and a release activates the item under it. A release on a box's frame
// or separator leaves the box open, while one on the empty part of a bar closes it.
void TMenuView::MouseAction(const TEvent& Event) {
    if (!MouseInView(Event.Where)) {
        if (OverOtherAncestorItem(Event.Where)) {
            Forward(Event);
        } else if (Event.What == evMouseDown && !OverChain(Event.Where)) {
            Finish(TExit::CloseAll);
        }
        return;
    }
    PMenuItem P = ItemAt(MakeLocal(Event.Where));
    if (Event.What == evMouseUp) {
        if (P) {
            Highlight(P);
            Activate();
        } else if (Horizontal) {
            Finish(TExit::Close);
        }
        return;
    }
    if (!P) return;
    bool Moved = P != Current;
    Highlight(P);
    // Requiring a move or a press keeps further mouse events over the same bar entry from opening
    // its box again after it was closed.
    if (Horizontal && P->SubMenu && (Moved || Event.What == evMouseDown)) OpenSubMenu();
}

void TMenuView::KeyAction(const TEvent& Event) {
    uint16_t Key = Event.KeyCode;
    uint16_t Back = Horizontal ? kbLeft : kbUp;
    uint16_t Ahead = Horizontal ? kbRight : kbDown;
    if (Key == kbEsc) {
        // A box dropped from the bar closes with the bar; a nested box only closes itself.
        Finish(ParentMenu && ParentMenu->Horizontal ? TExit::CloseAll : TExit::Close);
    } else if (Key == kbEnter || (Horizontal && Key == kbDown)) {
        Activate();
    } else if (Key == Back || Key == Ahead) {
        Step(Key == Back ? -1 : 1);
        // Opened is still true after a box forwarded its key. With the first entry's box open,
        // Right goes from the box to the bar, which steps to the second entry and drops that box
        // at once.
        if (Horizontal && Opened && Current && Current->SubMenu) OpenSubMenu();
    } else if (Key == kbHome || Key == kbEnd) {
        std::vector<PMenuItem> Items = Selectable(Menu);
        if (!Items.empty()) Highlight(Key == kbHome ? Items.front() : Items.back());
    } else if (!Horizontal && Key == kbRight && Current && Current->SubMenu) {
        OpenSubMenu();
    } else if (!Horizontal && Key == kbLeft && ParentMenu && !ParentMenu->Horizontal) {
        // Left closes just a nested box. In a box dropped from the bar it falls to LetterAction
        // instead, through which it can reach the bar and step to the previous entry.
        Finish(TExit::Close);
    } else {
        LetterAction(Event);
    }
}

void TMenuView::LetterAction(const TEvent& Event) {
    char Letter = GetAltChar(Event.KeyCode);
    // Control codes and the blank do not count as letters, so they go on to the parent or the hot
    // key lookup.
    bool Plain = !Letter && Event.CharCode() > ' ';
    // Alt+letter belongs to the bar: a box hands it up.
    if (Plain || (Letter && !ParentMenu)) {
        if (PMenuItem P = FindItem(Plain ? char(Event.CharCode()) : Letter)) {
            Highlight(P);
            Activate();
            return;
        }
        if (Plain) return;  // a letter of no item is ignored
    }
    if (ParentMenu) {
        // Hot keys are looked up by the view without a parent, whose tree holds the items of the
        // open boxes too.
        Forward(Event);
    } else if (PMenuItem P = HotKey(Event.KeyCode)) {
        Finish(TExit::Choose, P->Command);
    }
}

void TMenuView::CommandAction(const TEvent& Event) {
    if (ParentMenu) {
        Forward(Event);
        return;
    }
    // Another command (e.g. the status line's) closes the menus and is handled afterwards.
    if (Event.Command != cmMenu) PutEvent(Event);
    // A cmMenu is not put back, because it would open the bar again right after this session
    // ended.
    Finish(TExit::Close);
}

// An item that is disabled or has command 0 does nothing here, and the session goes on.
void TMenuView::Activate() {
    if (!Current) return;
    if (Current->SubMenu) {
        OpenSubMenu();
    } else if (Current->Command != 0 && !Current->Disabled) {
        Finish(TExit::Choose, Current->Command);
    }
}

void TMenuView::OpenSubMenu() {
    PGroup Root = RootGroup();
    if (!Root || !Current || !Current->SubMenu) return;
    Opened = true;
    // The box lives on the stack just for this call, so its result must be read before returning.
    // It borrows the submenu, which stays with the menu tree.
    TMenuBox Box(SubMenuBounds(Current->SubMenu), Current->SubMenu, this);
    Root->ExecView(&Box);
    switch (Box.Exit) {
        case TExit::Close:
            // Only a plain close clears Opened, so Left and Right along the bar stop dropping
            // boxes after Esc closed a nested one or the session started without a drop.
            Opened = false;
            break;
        case TExit::Forward:
            // Execute's loop handles the carried event next, in this view.
            Carried = Box.Carried;
            break;
        case TExit::CloseAll:
        case TExit::Choose:
            // Ends this view the same way, so the result unwinds through each open level up to the
            // first view.
            Finish(Box.Exit, Box.Chosen);
            break;
        case TExit::None:
            break;
    }
}

void TMenuView::Finish(TExit How, uint16_t Command) {
    Exit = How;
    Chosen = Command;
}

void TMenuView::Forward(const TEvent& Event) {
    Carried = Event;
    Exit = TExit::Forward;
}

void TMenuView::Step(int Delta) {
    std::vector<PMenuItem> Items = Selectable(Menu);
    if (Items.empty()) return;
    auto N = static_cast<int>(Items.size());
    auto I = static_cast<int>(std::find(Items.begin(), Items.end(), Current) - Items.begin());
    if (I == N) I = Delta > 0 ? N - 1 : 0;
    // Adding N before the second remainder keeps the index from going negative: for N = 3, I = 0
    // and Delta = -1 it gives (-1 + 3) % 3 = 2.
    Highlight(Items[size_t(((I + Delta) % N + N) % N)]);
}

void TMenuView::Highlight(PMenuItem Item) {
    if (Item == Current) return;
    Current = Item;
    DrawView();
}

PMenuItem TMenuView::ItemAt(TPoint Local) const {
    for (PMenuItem P : Selectable(Menu)) {
        if (GetItemRect(P).Contains(Local)) return P;
    }
    return nullptr;
}

bool TMenuView::OverOtherAncestorItem(TPoint Mouse) const {
    for (PMenuView V = ParentMenu; V; V = V->ParentMenu) {
        if (V->MouseInView(Mouse)) {
            PMenuItem P = V->ItemAt(V->MakeLocal(Mouse));
            // The nearest ancestor under the mouse decides alone, since it may cover those further
            // up. Its Current is excluded because that item's submenu is already open.
            return P && P != V->Current;
        }
    }
    return false;
}

bool TMenuView::OverChain(TPoint Mouse) const {
    for (const TMenuView* V = this; V; V = V->ParentMenu) {
        if (V->MouseInView(Mouse)) return true;
    }
    return false;
}

// Needs a root group and a Current that is an item of this menu; OpenSubMenu checks for both
// before calling.
TRect TMenuView::SubMenuBounds(PMenu SubMenu) const {
    PGroup Root = RootGroup();
    TPoint BoxSize = TMenuBox::SizeFor(SubMenu);
    TRect Item = GetItemRect(Current);
    // Below a bar entry; a little right of and below a box item.
    TPoint Anchor = Horizontal ? TPoint{Item.A.X, Item.B.Y} : TPoint{Item.A.X + 2, Item.A.Y + 1};
    TPoint At = Root->MakeLocal(MakeGlobal(Anchor));
    // Shifts the box left to fit: at X = 70, a box 20 wide on a root 80 wide moves to 60. The
    // outer max comes last, so a box wider than the root starts at 0.
    At.X = std::max(0, std::min(At.X, Root->Size.X - BoxSize.X));
    At.Y = std::max(0, std::min(At.Y, Root->Size.Y - BoxSize.Y));
    return TRect(At, At + BoxSize);
}

PGroup TMenuView::RootGroup() const {
    PGroup G = Owner;
    while (G && G->Owner) G = G->Owner;
    return G;
}

// TMenuBar

TMenuBar::TMenuBar(const TRect& Bounds, PMenu AMenu) : TMenuView(Bounds, AMenu, nullptr) {
    Horizontal = true;
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
    UpdateDisabled(Menu);
}

TMenuBar::~TMenuBar() {
    DisposeMenu(Menu);
}

void TMenuBar::Draw() {
    TDrawBuffer B;
    B.MoveChar(0, ' ', uint8_t(GetColor(1)), Size.X);
    for (PMenuItem P : Selectable(Menu)) {
        TRect R = GetItemRect(P);
        DrawItem(B, P, R.A.X, R.B.X, R.A.X + 1);
    }
    WriteLine(0, 0, Size.X, 1, B);
}

void TMenuBar::HandleEvent(TEvent& Event) {
    TMenuView::HandleEvent(Event);
    switch (Event.What) {
        case evMouseDown: {
            // The copy is made before ClearEvent so that the session can handle the press as its
            // first event, which finds the entry and drops its box.
            TEvent Click = Event;
            ClearEvent(Event);
            Open(nullptr, true, &Click);
            break;
        }
        case evKeyDown:
            // Hot keys come before entry letters, so an item whose hot key is an Alt+letter wins
            // over a bar entry with that letter.
            if (PMenuItem P = HotKey(Event.KeyCode)) {
                ClearEvent(Event);
                PutEvent(TEvent::Message(evCommand, P->Command));
            } else if (PMenuItem Entry = FindItem(GetAltChar(Event.KeyCode))) {
                ClearEvent(Event);
                Open(Entry, true, nullptr);
            }
            break;
        case evCommand:
            if (Event.Command == cmMenu) {
                ClearEvent(Event);
                Open(DefaultItem(), false, nullptr);
            }
            break;
        default:
            break;
    }
}

TRect TMenuBar::GetItemRect(PMenuItem Item) const {
    int X = 0;
    for (PMenuItem P : Selectable(Menu)) {
        // One blank on each side of the name: two names of 4 cells give the columns 0-5 and 6-11.
        int W = CStrLen(P->Name) + 2;
        if (P == Item) return TRect(X, 0, X + W, 1);
        X += W;
    }
    return TRect();
}

void TMenuBar::Open(PMenuItem Entry, bool Drop, const TEvent* First) {
    uint16_t Command = Session(Entry, Drop, First);
    // The bar goes back to idle before the command is posted, so the command's handler does not
    // run with an entry still highlighted.
    Current = nullptr;
    DrawView();
    if (Command != 0) PutEvent(TEvent::Message(evCommand, Command));
}

// TMenuBox

TMenuBox::TMenuBox(const TRect& Bounds, PMenu AMenu, PMenuView AParentMenu)
    : TMenuView(Bounds, AMenu, AParentMenu) {
    State |= sfShadow;
    Current = DefaultItem();
}

void TMenuBox::Draw() {
    auto Normal = uint8_t(GetColor(1));
    TDrawBuffer B;
    auto Frame = [&](char Left, char Fill, char Right) {
        B.MoveChar(0, ' ', Normal, Size.X);
        B.PutChar(1, Left);
        B.MoveChar(2, Fill, Normal, Size.X - 4);
        B.PutChar(Size.X - 2, Right);
    };
    Frame('\xDA', '\xC4', '\xBF');
    WriteLine(0, 0, Size.X, 1, B);
    int Y = 1;
    for (PMenuItem P = Menu->Items; P; P = P->Next, ++Y) {
        if (IsSeparator(P)) {
            Frame('\xC3', '\xC4', '\xB4');
        } else {
            Frame('\xB3', ' ', '\xB3');
            uint16_t Colors = DrawItem(B, P, 2, Size.X - 2, 3);
            std::string_view L = Label(P);
            // The label ends one blank before the frame. In a box 16 wide, a 2-cell label starts
            // at column 16 - 3 - 2 = 11.
            B.MoveStr(Size.X - 3 - TextWidth(L), L, uint8_t(Colors));
        }
        WriteLine(0, Y, Size.X, 1, B);
    }
    Frame('\xC0', '\xC4', '\xD9');
    WriteLine(0, Y, Size.X, 1, B);
}

void TMenuBox::CalcBounds(TRect& Bounds, TPoint Delta) {
    TMenuView::CalcBounds(Bounds, Delta);
    KeepInOwner(Bounds);
}

TRect TMenuBox::GetItemRect(PMenuItem Item) const {
    int Y = 1;
    // Separators take a row too, so this must count exactly as Draw does or clicks would hit the
    // wrong item.
    for (PMenuItem P = Menu->Items; P; P = P->Next, ++Y) {
        if (P == Item) return TRect(2, Y, Size.X - 2, Y + 1);
    }
    return TRect();
}

TPoint TMenuBox::SizeFor(PMenu Menu) {
    int Width = 0;
    // The top and bottom frame rows.
    int Rows = 2;
    for (PMenuItem P = Menu->Items; P; P = P->Next, ++Rows) {
        if (IsSeparator(P)) continue;
        const int L = TextWidth(Label(P));
        // Four blanks at least between the name and its label.
        Width = std::max(Width, CStrLen(P->Name) + (L > 0 ? L + 4 : 0));
    }
    // Margin, frame and a blank on each side.
    return {Width + 6, Rows};
}

}  // namespace tui
