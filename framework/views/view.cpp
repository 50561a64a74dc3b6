// TView: geometry, state, event basics, drawing with clipping and shadows, the command set.
#include <algorithm>
#include <climits>
#include <utility>

#include <picklist/framework/views/group.h>
#include <picklist/framework/views/view.h>

namespace tui {

// Gives on-screen objects their place in a tree of owners, their state bits, basic event handling
// and a way onto the screen. Positions are relative to the owner, so drawing, mouse tests and
// colour lookups walk the Owner chain outward. The write methods end in WriteCells, which asks
// ClipSpan what is visible and needs a root group with a Target. Changes of place, visibility or
// order redraw through the owner, since they can uncover what lies beneath. The command set is
// shared by all views and starts with commands 0 to 255 enabled.
TCommandSet TView::CurCommandSet = TCommandSet().set();
// Raised by a real change of the set and lowered by TakeCommandSetChanged, so several changes
// between two reads are reported once.
bool TView::CommandSetChanged = false;

TView::TView(const TRect& Bounds) : Origin(Bounds.A), Size(Bounds.B - Bounds.A) {}

TView::~TView() {
    if (Owner) Owner->Detach(this);
}

void TView::Draw() {
    TDrawBuffer B;
    // One row is enough, because WriteLine repeats it on all Size.Y rows.
    B.MoveChar(0, ' ', MapColor(1), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, B);
}

TPalette TView::GetPalette() const {
    return {};
}

void TView::HandleEvent(TEvent& Event) {
    if (Event.What != evMouseDown) return;
    if ((State & (sfSelected | sfDisabled)) || !(Options & ofSelectable)) return;
    // The click stays alive for further handling only when the focus was gained and ofFirstClick
    // is set; a refused focus consumes it too.
    if (!Focus() || !(Options & ofFirstClick)) ClearEvent(Event);
}

void TView::SetState(uint16_t AState, bool Enable) {
    uint16_t Old = State;
    State = Enable ? (State | AState) : (State & ~AState);
    // The bits are stored even without an owner, but the drawing and the focus broadcast need one.
    // Setting bits that already stand redraws nothing and sends nothing.
    if (!Owner || Old == State) return;
    if (AState & sfVisible) {
        if (Enable) {
            // The shadow falls on cells outside the view, which only a redraw of the owner can
            // reach.
            if (State & sfShadow)
                DrawUnder();
            else
                DrawView();
        } else {
            DrawUnder();
        }
    }
    if ((AState & sfShadow) && (State & sfVisible)) DrawUnder();
    if (AState & sfFocused) {
        Message(Owner, evBroadcast, Enable ? cmReceivedFocus : cmReleasedFocus, this);
    }
}

void TView::ChangeBounds(const TRect& Bounds) {
    Origin = Bounds.A;
    Size = Bounds.B - Bounds.A;
}

void TView::CalcBounds(TRect& Bounds, TPoint Delta) {
    Bounds = GetBounds();
    auto Grow = [this](int& I, int S, int D) {
        // S is the owner's new size and S - D its old one. S == D means an old size of 0, which
        // would divide by zero, so the edge then shifts by D. Otherwise it scales, rounded to the
        // nearest cell: with an owner grown from 80 to 100, an edge at 43 goes to (4300 + 40) / 80
        // = 54.
        if ((GrowMode & gfGrowRel) && S != D) {
            I = (I * S + ((S - D) >> 1)) / (S - D);
        } else {
            I += D;
        }
    };
    if (Owner) {
        if (GrowMode & gfGrowLoX) Grow(Bounds.A.X, Owner->Size.X, Delta.X);
        if (GrowMode & gfGrowHiX) Grow(Bounds.B.X, Owner->Size.X, Delta.X);
        if (GrowMode & gfGrowLoY) Grow(Bounds.A.Y, Owner->Size.Y, Delta.Y);
        if (GrowMode & gfGrowHiY) Grow(Bounds.B.Y, Owner->Size.Y, Delta.Y);
    }
    // No size limits here: a view cut to a tiny owner would stay cut once the owner grows
    // again. A view larger than its owner is clipped when drawn; one whose edges would cross
    // keeps a size of 0.
    Bounds.B.X = std::max(Bounds.B.X, Bounds.A.X);
    Bounds.B.Y = std::max(Bounds.B.Y, Bounds.A.Y);
}

void TView::KeepInOwner(TRect& Bounds) const {
    if (!Owner) return;
    auto Place = [](int& Start, int& End, int Limit, bool Centre) {
        const int Len = End - Start;
        // With a Limit of 80, the span 70..90 moves to 60..80. The max with 0 is applied last, so
        // a span longer than Limit starts at 0 and overhangs at its end.
        Start = std::max(Centre ? (Limit - Len) / 2 : std::min(Start, Limit - Len), 0);
        End = Start + Len;
    };
    Place(Bounds.A.X, Bounds.B.X, Owner->Size.X, Options & ofCenterX);
    Place(Bounds.A.Y, Bounds.B.Y, Owner->Size.Y, Options & ofCenterY);
}

void TView::SizeLimits(TPoint& Min, TPoint& Max) {
    Min = {0, 0};
    Max = Owner ? Owner->Size : TPoint{INT_MAX, INT_MAX};
}

size_t TView::DataSize() {
    return 0;
}
void TView::GetData(void*) {}
void TView::SetData(void*) {}
bool TView::Valid(uint16_t) {
    return true;
}

void TView::GetEvent(TEvent& Event) {
    if (Owner) {
        Owner->GetEvent(Event);
    } else {
        // At the top of the chain there is no source to ask, so the caller gets an empty event
        // instead of its old contents.
        Event = TEvent{};
    }
}

void TView::PutEvent(const TEvent& Event) {
    if (Owner) Owner->PutEvent(Event);
}

void TView::EndModal(uint16_t Command) {
    PView P = TopView();
    // The modal view may be this one; without the second test the call would recurse without end.
    if (P && P != this) P->EndModal(Command);
}

uint16_t TView::Execute() {
    return cmCancel;
}

uint16_t TView::GetHelpCtx() {
    return HelpCtx;
}

void TView::DrawView() {
    if (Exposed()) Draw();
}

// Walks outward, testing sfVisible on the view and its owners; the root is tested after the loop,
// where it must also be a group with a Target. Covering by views in front is left to ClipSpan.
bool TView::Exposed() const {
    if (Size.X <= 0 || Size.Y <= 0) return false;
    const TView* V = this;
    for (; V->Owner; V = V->Owner) {
        if (!(V->State & sfVisible)) return false;
    }
    const auto* Root = dynamic_cast<const TGroup*>(V);
    return Root && Root->Target && (Root->State & sfVisible);
}

// Starts with the whole span visible, then takes cells away level by level: those outside each
// owner, then those under views in front. On each pass GX and GY are the first cell's position
// inside G. A null result means that nothing of the row can be shown, and Global is then not set.
// The view's own sfVisible bit is not tested here.
TScreenBuffer* TView::ClipSpan(int X, int Y, int N, uint8_t* Vis, TScreenCell* Line,
                               TPoint& Global) const {
    auto Hide = [&](int From, int To) {  // cells [From, To) of the span, clamped
        for (int I = std::max(From, 0); I < std::min(To, N); ++I) Vis[I] = 0;
    };
    std::fill(Vis, Vis + N, uint8_t(1));
    Hide(INT_MIN / 2, -X);
    Hide(Size.X - X, INT_MAX / 2);
    if (Y < 0 || Y >= Size.Y) return nullptr;
    const TView* V = this;
    int GX = X + Origin.X;
    int GY = Y + Origin.Y;
    for (; V->Owner; V = V->Owner) {
        const TGroup* G = V->Owner;
        if (!(G->State & sfVisible) || GY < 0 || GY >= G->Size.Y) return nullptr;
        Hide(INT_MIN / 2, -GX);
        Hide(G->Size.X - GX, INT_MAX / 2);
        const auto& Views = G->SubViews();
        // Views later in the list lie in front, so only those after V can cover it or shade it.
        for (size_t K = G->IndexOf(V) + 1; K < Views.size(); ++K) {
            const TView* S = Views[K];
            if (!(S->State & sfVisible)) continue;
            int Left = S->Origin.X - GX;
            int Top = S->Origin.Y;
            if (GY >= Top && GY < Top + S->Size.Y) Hide(Left, Left + S->Size.X);
            // The shadow is the view's rectangle moved two columns right and one row down: a view
            // on columns 10 to 19 and rows 5 to 7 shades columns 12 to 21 and rows 6 to 8. Cells
            // that the view itself covers are already hidden by the line above.
            if (Line && (S->State & sfShadow) && GY >= Top + 1 && GY < Top + S->Size.Y + 1) {
                for (int I = std::max(Left + 2, 0); I < std::min(Left + S->Size.X + 2, N); ++I) {
                    Line[I].Attr = ShadowAttr;
                }
            }
        }
        GX += G->Origin.X;
        GY += G->Origin.Y;
    }
    const auto* Root = dynamic_cast<const TGroup*>(V);
    if (!Root || !Root->Target) return nullptr;
    // The loop has added the root's own origin too; taking it off makes screen positions count
    // from the root's top-left cell.
    Global = {GX - Root->Origin.X, GY - Root->Origin.Y};
    return Root->Target;
}

void TView::WriteCells(int X, int Y, int Count, const TScreenCell* Cells) {
    // The work arrays below hold MaxWidth cells, so a longer row is cut there.
    Count = std::min(Count, TDrawBuffer::MaxWidth);
    if (Count <= 0 || !(State & sfVisible)) return;
    TScreenCell Line[TDrawBuffer::MaxWidth];
    uint8_t Vis[TDrawBuffer::MaxWidth];
    // ClipSpan changes attributes for shadows, so it works on a copy and leaves the caller's cells
    // alone.
    std::copy(Cells, Cells + Count, Line);
    TPoint Global;
    TScreenBuffer* Screen = ClipSpan(X, Y, Count, Vis, Line, Global);
    if (!Screen || Global.Y < 0 || Global.Y >= Screen->Rows) return;
    // Also asked about the neighbours I - 1 and I + 1, so it has to accept positions just outside
    // the span.
    const auto Shown = [&](int I) {
        const int SX = Global.X + I;
        return I >= 0 && I < Count && Vis[I] && SX >= 0 && SX < Screen->Cols;
    };
    for (int I = 0; I < Count; ++I) {
        if (!Shown(I)) continue;
        // A wide character is written whole or as a blank; so is one it partly covers.
        TScreenCell Cell = Line[I];
        if ((Cell.IsWide() && !(Shown(I + 1) && Line[I + 1].IsTail())) ||
            (Cell.IsTail() && !(Shown(I - 1) && Line[I - 1].IsWide()))) {
            Cell.SetBlank();
        }
        const int SX = Global.X + I;
        TScreenCell& Target = Screen->At(SX, Global.Y);
        // Overwriting one half of a wide character already on the screen would leave the other
        // half behind. If this write does not cover that other half, it is blanked here: the head
        // to the left of an overwritten tail, the tail to the right of an overwritten head.
        if (Target.IsTail() && !Shown(I - 1) && SX > 0) Screen->At(SX - 1, Global.Y).SetBlank();
        if (Target.IsWide() && !Shown(I + 1) && SX + 1 < Screen->Cols) {
            Screen->At(SX + 1, Global.Y).SetBlank();
        }
        Target = Cell;
    }
}

bool TView::CellVisible(TPoint Local) const {
    uint8_t Vis = 0;
    TPoint Global;
    // With no Line the shadows are skipped, so a shaded cell still counts as visible.
    const TScreenBuffer* Screen = ClipSpan(Local.X, Local.Y, 1, &Vis, nullptr, Global);
    return Screen && Vis && Global.X >= 0 && Global.X < Screen->Cols && Global.Y >= 0 &&
           Global.Y < Screen->Rows;
}

void TView::DrawUnder() {
    if (Owner) Owner->DrawView();
}

void TView::WriteBuf(int X, int Y, int W, int H, const TScreenCell* Buf) {
    // Rows lie W cells apart in Buf, even when WriteCells cuts what it shows of each.
    for (int R = 0; R < H; ++R) WriteCells(X, Y + R, W, Buf + size_t(R) * W);
}

void TView::WriteLine(int X, int Y, int W, int H, const TDrawBuffer& Buf) {
    for (int R = 0; R < H; ++R) WriteCells(X, Y + R, W, Buf.Data());
}

void TView::WriteChar(int X, int Y, char Ch, uint8_t Color, int Count) {
    TDrawBuffer B;
    B.MoveChar(0, Ch, MapColor(Color), Count);
    WriteCells(X, Y, Count, B.Data());
}

void TView::WriteStr(int X, int Y, std::string_view Str, uint8_t Color) {
    TDrawBuffer B;
    int N = B.MoveStr(0, Str, MapColor(Color));
    WriteCells(X, Y, N, B.Data());
}

// Looks the index up in the view's own palette, then uses the result as the index into the next
// owner's, up to the root, where it is the attribute. Index 1 in a blue window becomes 8, which
// the window's owner then looks up. An index of 0, or one past the end of a palette, gives
// ErrorAttr.
uint8_t TView::MapColor(uint8_t Index) const {
    if (Index == 0) return ErrorAttr;
    uint8_t C = Index;
    for (const TView* V = this; V; V = V->Owner) {
        TPalette P = V->GetPalette();
        if (P.empty()) continue;
        if (C > P.size()) return ErrorAttr;
        // Palette entries are counted from 1, hence C - 1. The cast keeps entries above 0x7F
        // positive where char is signed.
        C = static_cast<uint8_t>(P[C - 1]);
        if (C == 0) return ErrorAttr;
    }
    return C;
}

uint16_t TView::GetColor(uint16_t Color) const {
    uint16_t Low = MapColor(Color & 0xFF);
    // A high byte of 0 means that there is no second colour and stays 0, where MapColor would
    // return ErrorAttr.
    uint16_t High = (Color >> 8) ? MapColor(Color >> 8) : 0;
    return uint16_t((High << 8) | Low);
}

TRect TView::GetBounds() const {
    return TRect(Origin, Origin + Size);
}

TRect TView::GetExtent() const {
    return TRect(0, 0, Size.X, Size.Y);
}

void TView::Locate(const TRect& Bounds) {
    TPoint Min, Max;
    SizeLimits(Min, Max);
    TRect R = Bounds;
    // The size is clamped with the top-left corner held, so only the right and bottom edges give
    // way. std::clamp requires Min not to exceed Max.
    R.B.X = R.A.X + std::clamp(R.B.X - R.A.X, Min.X, Max.X);
    R.B.Y = R.A.Y + std::clamp(R.B.Y - R.A.Y, Min.Y, Max.Y);
    // Compared after clamping, so a request that the limits turn back into the present bounds
    // neither calls ChangeBounds nor redraws.
    if (R == GetBounds()) return;
    ChangeBounds(R);
    // The owner's redraw covers both the old and the new place of the view.
    if (Owner && (State & sfVisible))
        DrawUnder();
    else
        DrawView();
}

void TView::MoveTo(int X, int Y) {
    Locate(TRect(X, Y, X + Size.X, Y + Size.Y));
}

void TView::GrowTo(int X, int Y) {
    Locate(TRect(Origin.X, Origin.Y, Origin.X + X, Origin.Y + Y));
}

TPoint TView::MakeGlobal(TPoint P) const {
    // Adds the view's own origin first and the root's last; MakeLocal takes off the same origins.
    for (const TView* V = this; V; V = V->Owner) P = P + V->Origin;
    return P;
}

TPoint TView::MakeLocal(TPoint P) const {
    for (const TView* V = this; V; V = V->Owner) P = P - V->Origin;
    return P;
}

bool TView::MouseInView(TPoint Mouse) const {
    return GetExtent().Contains(MakeLocal(Mouse));
}

bool TView::ContainsMouse(const TEvent& Event) const {
    return (State & sfVisible) && MouseInView(Event.Where);
}

void TView::DragView(TEvent& Event, uint8_t Mode, TRect Limits, TPoint MinSize, TPoint MaxSize) {
    if (Event.What != evMouseDown || !Owner) return;
    auto Place = [&](TPoint NewOrigin, TPoint NewSize) {
        // The size is settled first because the position limits below depend on it.
        NewSize.X = std::clamp(NewSize.X, MinSize.X, MaxSize.X);
        NewSize.Y = std::clamp(NewSize.Y, MinSize.Y, MaxSize.Y);
        // Keeps at least one column inside Limits: for limits 0..80 and a width of 20, X may run
        // from -19 to 79. The dmLimit flags narrow this, dmLimitLoX to 0 and above, dmLimitHiX to
        // 60 and below.
        NewOrigin.X = std::clamp(NewOrigin.X, Limits.A.X - NewSize.X + 1, Limits.B.X - 1);
        NewOrigin.Y = std::clamp(NewOrigin.Y, Limits.A.Y - NewSize.Y + 1, Limits.B.Y - 1);
        if (Mode & dmLimitLoX) NewOrigin.X = std::max(NewOrigin.X, Limits.A.X);
        if (Mode & dmLimitLoY) NewOrigin.Y = std::max(NewOrigin.Y, Limits.A.Y);
        if (Mode & dmLimitHiX) NewOrigin.X = std::min(NewOrigin.X, Limits.B.X - NewSize.X);
        if (Mode & dmLimitHiY) NewOrigin.Y = std::min(NewOrigin.Y, Limits.B.Y - NewSize.Y);
        Locate(TRect(NewOrigin, NewOrigin + NewSize));
    };
    // A resize of the owner meanwhile ends the drag: the limits and the offset were the old
    // size's, and the resize has put the view where it fits.
    const TPoint OwnerSize = Owner->Size;
    // MouseEvent comes first because it waits, and the owner may change size during that wait.
    const auto Moved = [&] { return MouseEvent(Event, evMouseMove) && Owner->Size == OwnerSize; };
    SetState(sfDragging, true);
    if (Mode & dmDragMove) {
        // The distance from the mouse to the origin stays fixed, so the view does not jump to the
        // pointer: a view at column 10 grabbed at 15 has offset -5 and stands at 25 when the mouse
        // is at 30.
        TPoint Offset = Origin - Owner->MakeLocal(Event.Where);
        do {
            Place(Owner->MakeLocal(Event.Where) + Offset, Size);
        } while (Moved());
    } else if (Mode & dmDragGrow) {
        TPoint Offset = Size - Owner->MakeLocal(Event.Where);
        do {
            Place(Origin, Owner->MakeLocal(Event.Where) + Offset);
        } while (Moved());
    }
    SetState(sfDragging, false);
}

void TView::ClearEvent(TEvent& Event) {
    Event.What = evNothing;
    // Leaves the handler's address in the event, which Message returns to the sender.
    Event.InfoPtr = this;
}

bool TView::EventAvail() {
    TEvent E;
    GetEvent(E);
    // Looking at an event takes it from the source, so it is put back for the next GetEvent.
    if (E.What != evNothing) PutEvent(E);
    return E.What != evNothing;
}

bool TView::MouseEvent(TEvent& Event, uint16_t Mask) {
    do {
        GetEvent(Event);
        if (Event.What & (evKeyDown | evCommand)) {
            // The release was lost, or the user gave up: the key or command is handled next,
            // and the tracking ends as with a release outside every view.
            PutEvent(Event);
            // Replaces the caller's event only after PutEvent has passed on the real one; the
            // evMouseUp then ends the loop.
            Event = TEvent::Mouse(evMouseUp, TPoint{-1, -1}, 0);
        }
    } while (!(Event.What & (Mask | evMouseUp)));
    // Events outside Mask other than a key, command or release have been dropped by now.
    return Event.What != evMouseUp;
}

void TView::Select() {
    if (!(Options & ofSelectable)) return;
    if (Options & ofTopSelect) MakeFirst();
    if (Owner) Owner->SetCurrent(this);
}

// Works from the outside in: the owner must get the focus first, then the owner's current view may
// refuse to give it up if it has ofValidate. A false result means that this view was not selected,
// though owners may already have taken the focus.
bool TView::Focus() {
    if ((State & (sfSelected | sfModal)) || !Owner) return true;
    if (!Owner->Focus()) return false;
    PView Cur = Owner->Current;
    if (Cur && (Cur->Options & ofValidate) && !Cur->Valid(cmReleasedFocus)) return false;
    Select();
    return true;
}

void TView::Show() {
    if (!(State & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
    if (State & sfVisible) SetState(sfVisible, false);
}

void TView::SetCursor(int X, int Y) {
    Cursor = {X, Y};
}
void TView::ShowCursor() {
    SetState(sfCursorVis, true);
}
void TView::HideCursor() {
    SetState(sfCursorVis, false);
}
void TView::BlockCursor() {
    SetState(sfCursorIns, true);
}
void TView::NormalCursor() {
    SetState(sfCursorIns, false);
}

void TView::MakeFirst() {
    // Without an owner PutInFrontOf returns at once, so the null here does no harm.
    PutInFrontOf(Owner ? Owner->First() : nullptr);
}

void TView::PutInFrontOf(PView Target) {
    if (!Owner || Target == this) return;
    auto& Views = Owner->Views;
    auto It = std::find(Views.begin(), Views.end(), this);
    if (It == Views.end()) return;
    Views.erase(It);
    // Searched only after the erase, which shifts positions. In the list A, B, C, putting A in
    // front of C leaves B, C and then gives B, C, A. A Target that is null or not in this owner
    // sends the view to the back.
    auto At = std::find(Views.begin(), Views.end(), Target);
    Views.insert(At == Views.end() ? Views.begin() : At + 1, this);
    if (State & sfVisible) DrawUnder();
}

// Finds the nearest modal view, starting with this one; null when nothing up the chain is modal.
PView TView::TopView() {
    for (PView V = this; V; V = V->Owner) {
        if (V->State & sfModal) return V;
    }
    return nullptr;
}

bool TView::CommandEnabled(uint16_t Command) {
    // The range test must come first, since bitset::test throws for a position above 255.
    return Command > 255 || CurCommandSet.test(Command);
}

void TView::EnableCommand(uint16_t Command) {
    // A command that is already enabled leaves CommandSetChanged alone, so listeners are not woken
    // for nothing.
    if (Command > 255 || CurCommandSet.test(Command)) return;
    CurCommandSet.set(Command);
    CommandSetChanged = true;
}

void TView::DisableCommand(uint16_t Command) {
    if (Command > 255 || !CurCommandSet.test(Command)) return;
    CurCommandSet.reset(Command);
    CommandSetChanged = true;
}

void TView::SetCommands(const TCommandSet& Commands) {
    if (Commands == CurCommandSet) return;
    CurCommandSet = Commands;
    CommandSetChanged = true;
}

TCommandSet TView::GetCommands() {
    return CurCommandSet;
}

bool TView::TakeCommandSetChanged() {
    return std::exchange(CommandSetChanged, false);
}

void* Message(PView Receiver, uint16_t What, uint16_t Command, void* InfoPtr) {
    if (!Receiver) return nullptr;
    TEvent E = TEvent::Message(What, Command, InfoPtr);
    Receiver->HandleEvent(E);
    // Only the local event is read after the call, so the result does not depend on Receiver still
    // existing.
    return E.What == evNothing ? E.InfoPtr : nullptr;
}

}  // namespace tui
