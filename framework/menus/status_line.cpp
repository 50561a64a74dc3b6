// TStatusLine: drawing the keys, turning keys and clicks into commands, following the help
// context.
#include <picklist/framework/menus/status_line.h>

namespace tui {

namespace {

// Calls Fn(Item, X, Width) for each key with text, in order, while it fits in Limit cells.
template <class F>
void ForEachShown(PStatusItem Items, int Limit, F Fn) {
    int X = 0;
    for (PStatusItem P = Items; P; P = P->Next) {
        if (P->Text.empty()) continue;
        int W = CStrLen(P->Text) + 2;
        // Stops at the first key that does not fit, even if a later, shorter one would. With Limit
        // 20, widths 9 and 10 end at 19, so a third key of width 5 is left out.
        if (X + W > Limit) return;
        Fn(P, X, W);
        X += W;
    }
}

}  // namespace

TStatusLine::TStatusLine(const TRect& Bounds, PStatusDef ADefs) : TView(Bounds), Defs(ADefs) {
    Options |= ofPreProcess;
    EventMask |= evBroadcast;
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    // Update returns early while the context equals ShownCtx, so the keys for the initial context
    // have to be found here.
    FindItems(ShownCtx);
}

TStatusLine::~TStatusLine() {
    DisposeStatusDefs(Defs);
}

void TStatusLine::Draw() {
    DrawSelect(Pressed);
}

TPalette TStatusLine::GetPalette() const {
    return MenuPalette();
}

void TStatusLine::HandleEvent(TEvent& Event) {
    TView::HandleEvent(Event);
    switch (Event.What) {
        case evMouseDown:
            TrackMouse(Event);
            break;
        case evKeyDown:
            // Characters outside the code page come with KeyCode 0, the code of items without a
            // key.
            if (Event.KeyCode == kbNoKey) break;
            // Walks the full list and not just the keys shown, so keys without text or without
            // room still work. A key whose command is disabled is passed over, and a later one
            // with the same code can match.
            for (PStatusItem P = Items; P; P = P->Next) {
                if (P->KeyCode == Event.KeyCode && CommandEnabled(P->Command)) {
                    Event = TEvent::Message(evCommand, P->Command);
                    return;
                }
            }
            break;
        case evBroadcast:
            if (Event.Command == cmCommandSetChanged) DrawView();
            break;
        default:
            break;
    }
}

void TStatusLine::Update() {
    uint16_t Ctx = CurrentHelpCtx();
    if (Ctx == ShownCtx) return;
    FindItems(Ctx);
    DrawView();
}

void TStatusLine::DrawSelect(PStatusItem Selected) {
    // Kept so that a Draw during tracking, such as one after a command set change, shows the same
    // highlight.
    Pressed = Selected;
    TDrawBuffer B;
    B.MoveChar(0, ' ', uint8_t(GetColor(1)), Size.X);
    ForEachShown(Items, Size.X, [&](PStatusItem P, int X, int W) {
        uint16_t Colors = GetColor(MenuColorIndex(!CommandEnabled(P->Command), P == Selected));
        B.MoveChar(X, ' ', uint8_t(Colors), W);
        B.MoveCStr(X + 1, P->Text, Colors);
    });
    WriteLine(0, 0, Size.X, 1, B);
}

void TStatusLine::TrackMouse(TEvent& Event) {
    PStatusItem Shown = nullptr;
    // Held starts true so that the press itself is handled first. When MouseEvent reports the
    // release, the body runs once more, so the release position decides.
    for (bool Held = true;; Held = MouseEvent(Event, evMouseMove | evMouseAuto)) {
        PStatusItem P = ItemAt(Event.Where);
        if (P != Shown) DrawSelect(Shown = P);
        if (!Held) break;
    }
    if (Shown) DrawSelect(nullptr);
    if (Shown && CommandEnabled(Shown->Command)) {
        Event = TEvent::Message(evCommand, Shown->Command);
    } else {
        // Released over no key or over a disabled one: the click is used up.
        ClearEvent(Event);
    }
}

// The first definition whose range holds Ctx wins, so a narrow range must stand before a wider one
// that overlaps it. If none matches, the line is blank and its keys do nothing.
void TStatusLine::FindItems(uint16_t Ctx) {
    ShownCtx = Ctx;
    Items = nullptr;
    for (PStatusDef D = Defs; D; D = D->Next) {
        if (Ctx >= D->Min && Ctx <= D->Max) {
            Items = D->Items;
            return;
        }
    }
}

PStatusItem TStatusLine::ItemAt(TPoint Mouse) const {
    if (!MouseInView(Mouse)) return nullptr;
    int X = MakeLocal(Mouse).X;
    PStatusItem Found = nullptr;
    // Uses the same walk as DrawSelect, so the cells that react are the ones drawn for the key.
    ForEachShown(Items, Size.X, [&](PStatusItem P, int Left, int W) {
        if (X >= Left && X < Left + W) Found = P;
    });
    return Found;
}

uint16_t TStatusLine::CurrentHelpCtx() {
    PView Top = TopView();
    return Top ? Top->GetHelpCtx() : GetHelpCtx();
}

}  // namespace tui
