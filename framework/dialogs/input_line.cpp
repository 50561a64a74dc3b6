// TInputLine: drawing, editing keys, mouse selection and the data record.
#include <algorithm>
#include <cstring>

#include <picklist/framework/dialogs/input_line.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

constexpr char InputLinePalette[] = "\x13\x14\x15";
constexpr char LeftArrow = '\x11';   // ◄
constexpr char RightArrow = '\x10';  // ►

}  // namespace

TInputLine::TInputLine(const TRect& Bounds, int AMaxLen)
    : TView(Bounds), MaxLen(std::clamp(AMaxLen, 0, MaxLenLimit)) {
    State |= sfCursorVis | sfCursorIns;
    Options |= ofSelectable | ofFirstClick;
    // Column 0 is kept for the left arrow, so text column c is drawn at x c + 1 throughout.
    SetCursor(1, 0);
}

void TInputLine::Draw() {
    const uint8_t Color = MapColor(1);
    const int Width = FieldWidth();
    TDrawBuffer B;
    B.MoveChar(0, ' ', Color, Size.X);
    B.MoveStr(1, TextFrom(FirstPos), Color, Width);
    if (State & sfSelected) {
        const uint8_t Selected = MapColor(2);
        // Columns gives 0 for a position left of FirstPos, so a selection that begins out of sight
        // is highlighted from the field's first cell, and one wholly out of sight gives an empty
        // loop.
        const int From = Columns(FirstPos, SelStart);
        const int To = std::min(Columns(FirstPos, SelEnd), Width);
        for (int I = From; I < To; ++I) B.PutAttribute(I + 1, Selected);
    }
    if (CanScroll(-1)) B.MoveChar(0, LeftArrow, MapColor(3), 1);
    if (CanScroll(1)) B.MoveChar(Size.X - 1, RightArrow, MapColor(3), 1);
    WriteLine(0, 0, Size.X, Size.Y, B);
    SetCursor(Columns(FirstPos, CurPos) + 1, 0);
}

TPalette TInputLine::GetPalette() const {
    return TPalette(InputLinePalette, sizeof(InputLinePalette) - 1);
}

void TInputLine::HandleEvent(TEvent& Event) {
    TView::HandleEvent(Event);
    if (Event.What == evMouseDown) {
        TrackMouse(Event);
        ClearEvent(Event);
    } else if (Event.What == evKeyDown && EditKey(Event)) {
        Update();
        ClearEvent(Event);
    }
}

void TInputLine::SetState(uint16_t AState, bool Enable) {
    TView::SetState(AState, Enable);
    if ((AState & sfFocused) && Enable) {
        // SelectAll ends in Update, which redraws, so this branch needs no DrawView.
        SelectAll(true);
    } else if (AState & (sfSelected | sfActive | sfFocused)) {
        DrawView();
    }
}

size_t TInputLine::DataSize() {
    return size_t(MaxLen) + 1;
}

void TInputLine::GetData(void* Rec) {
    auto* Bytes = static_cast<char*>(Rec);
    // Data is public and may have been assigned a longer text since the last Update, so the length
    // is fitted again before the copy.
    size_t N = FitBytes(Data, size_t(MaxLen));
    Bytes[0] = char(N);
    std::memset(Bytes + 1, 0, size_t(MaxLen));
    std::memcpy(Bytes + 1, Data.data(), N);
}

void TInputLine::SetData(void* Rec) {
    const auto* Bytes = static_cast<const char*>(Rec);
    // The cast matters where char is signed: a length byte of 200 would otherwise read as -56. The
    // minimum then keeps a record with too large a length from being read past its MaxLen text
    // bytes.
    Data.assign(Bytes + 1, std::min<size_t>(uint8_t(Bytes[0]), size_t(MaxLen)));
    SelectAll(true);
}

void TInputLine::SelectAll(bool Enable) {
    SetSelection(0, Enable ? Length() : 0);
}

int TInputLine::FieldWidth() const {
    return std::max(Size.X - 2, 1);
}

std::string_view TInputLine::TextFrom(int Pos) const {
    // The clamp also keeps substr from throwing on a position beyond the end.
    return std::string_view(Data).substr(size_t(std::clamp(Pos, 0, Length())));
}

int TInputLine::Columns(int From, int To) const {
    const std::string_view Rest = TextFrom(From);
    return From < To ? TextWidth(Rest.substr(0, size_t(To - From))) : 0;
}

int TInputLine::NextPos(int Pos) const {
    if (Pos >= Length()) return Length();
    return Pos + int(NextGrapheme(TextFrom(Pos)).Length);
}

int TInputLine::PrevPos(int Pos) const {
    return int(PrevGrapheme(Data, size_t(std::max(Pos, 0))));
}

int TInputLine::Boundary(int Pos) const {
    int At = 0;
    // Clusters are walked from the start of the text. With "e", a two-byte combining accent and
    // "x", Boundary(1) is 0 and Boundary(3) is 3, while BoundaryAfter(1) is 3.
    for (int Next = NextPos(At); At < Length() && Next <= Pos; Next = NextPos(At)) At = Next;
    return At;
}

int TInputLine::BoundaryAfter(int Pos) const {
    const int At = Boundary(Pos);
    return At < Pos ? NextPos(At) : At;
}

int TInputLine::PosAtColumn(int Column) const {
    if (Column < 0) return PrevPos(FirstPos);
    return FirstPos + int(SkipWidth(TextFrom(FirstPos), Column));
}

// Example: a field of 8 cells, ten one-cell characters and the cursor at the end. Lowest is 3 (10
// - 3 <= 7) and Highest is 3 (10 - 3 >= 7), so FirstPos moves from 0 to 3, showing seven
// characters and the cursor's cell.
int TInputLine::ScrollFor(int Current) const {
    // Lowest: the cursor's cell is the field's last. Highest: the text from there, with the
    // cursor's cell, still fills the field (when it can). The cursor's sight wins.
    const int Width = FieldWidth();
    const int CursorColumn = Columns(0, CurPos);
    const int Total = Columns(0, Length());
    int Lowest = -1;
    int Highest = 0;
    // The walk stops at CurPos, so neither bound can place the first shown character beyond the
    // cursor.
    for (int Pos = 0, Column = 0; Pos <= CurPos;) {
        if (Lowest < 0 && CursorColumn - Column <= Width - 1) Lowest = Pos;
        if (Total - Column >= Width - 1) Highest = Pos;
        if (Pos == Length()) break;
        const TGrapheme G = NextGrapheme(TextFrom(Pos));
        Pos += int(G.Length);
        Column += G.Width;
    }
    return std::max(Lowest, std::min(Boundary(Current), Highest));
}

bool TInputLine::JoinsPrevious(std::string_view Text) const {
    if (CurPos == 0) return false;
    const int From = PrevPos(CurPos);
    std::string Joined = Data.substr(size_t(From), size_t(CurPos - From));
    Joined.append(Text);
    // Text joins when the first cluster of the pair outgrows the old one: "e" plus a two-byte
    // accent gives 3 > 1, "e" plus "x" gives 1 > 1, which is false.
    return NextGrapheme(Joined).Length > size_t(CurPos - From);
}

bool TInputLine::CanScroll(int Delta) const {
    return Delta < 0 ? FirstPos > 0 : Columns(FirstPos, Length()) > FieldWidth();
}

int TInputLine::Anchor() const {
    if (SelStart == SelEnd) return CurPos;
    // The cursor stands at one end of a selection, so the other end is the fixed one.
    return CurPos == SelStart ? SelEnd : SelStart;
}

void TInputLine::SetSelection(int Fixed, int Pos) {
    CurPos = Pos;
    // Pos may lie before Fixed when selecting leftwards; the ends are put in order here and CurPos
    // alone remembers the direction.
    SelStart = std::min(Fixed, Pos);
    SelEnd = std::max(Fixed, Pos);
    Update();
}

void TInputLine::MoveCursor(int Pos, bool Extend) {
    SetSelection(Extend ? Anchor() : Pos, Pos);
}

bool TInputLine::DeleteSelection() {
    if (SelStart >= SelEnd) return false;
    Data.erase(size_t(SelStart), size_t(SelEnd - SelStart));
    CurPos = SelEnd = SelStart;
    return true;
}

void TInputLine::Type(std::string_view Text) {
    // The selection goes first, so its bytes count as free room in the length test below.
    DeleteSelection();
    const bool Overwrite = !(State & sfCursorIns) && !JoinsPrevious(Text);
    const int Replaced = Overwrite ? NextPos(CurPos) - CurPos : 0;
    // With MaxLen 4 and "abc", a two-byte character is refused when inserted (3 + 2 = 5) but fits
    // when it overwrites a one-byte one (3 - 1 + 2 = 4).
    if (Length() - Replaced + int(Text.size()) <= MaxLen) {
        Data.replace(size_t(CurPos), size_t(Replaced), Text);
        // The new text may merge with what follows it; the cursor then moves past the whole
        // cluster.
        CurPos = BoundaryAfter(CurPos + int(Text.size()));
    }
    SelStart = SelEnd = CurPos;
}

bool TInputLine::EditKey(const TEvent& Event) {
    const bool Extend = Event.Shift & kbShift;
    // A word is a run of characters other than Space.
    auto SpaceAt = [this](int P) { return Data[size_t(P)] == ' '; };
    // Skips spaces, then the word before them: in "one two", position 7 leads to 4, and 4 leads to
    // 0.
    auto WordLeft = [this, SpaceAt](int P) {
        while (P > 0 && SpaceAt(PrevPos(P))) P = PrevPos(P);
        while (P > 0 && !SpaceAt(PrevPos(P))) P = PrevPos(P);
        return P;
    };
    // Skips the rest of the word, then the spaces after it: in "one two", 0 leads to 4. The length
    // is tested first because SpaceAt indexes Data.
    auto WordRight = [this, SpaceAt](int P) {
        while (P < Length() && !SpaceAt(P)) P = NextPos(P);
        while (P < Length() && SpaceAt(P)) P = NextPos(P);
        return P;
    };
    switch (Event.KeyCode) {
        case kbLeft:
            MoveCursor(PrevPos(CurPos), Extend);
            break;
        case kbRight:
            MoveCursor(NextPos(CurPos), Extend);
            break;
        case kbHome:
            MoveCursor(0, Extend);
            break;
        case kbEnd:
            MoveCursor(Length(), Extend);
            break;
        case kbCtrlLeft:
            MoveCursor(WordLeft(CurPos), Extend);
            break;
        case kbCtrlRight:
            MoveCursor(WordRight(CurPos), Extend);
            break;
        case kbBack:
            if (!DeleteSelection() && CurPos > 0) {
                const int From = PrevPos(CurPos);
                Data.erase(size_t(From), size_t(CurPos - From));
                // The selection ends stay behind but are equal, so the selection is still empty
                // and Anchor answers with CurPos.
                CurPos = From;
            }
            break;
        case kbDel:
            // At the end of the text NextPos returns the length, so nothing is erased.
            if (!DeleteSelection()) Data.erase(size_t(CurPos), size_t(NextPos(CurPos) - CurPos));
            break;
        case kbIns:
            SetState(sfCursorIns, !(State & sfCursorIns));
            break;
        default:
            // Returning false leaves the event uncleared, so that the dialog can still act on
            // Enter and Esc.
            if (Event.Text().empty()) return false;
            Type(Event.Text());
            break;
    }
    return true;
}

void TInputLine::TrackMouse(TEvent& Event) {
    const TPoint Press = MakeLocal(Event.Where);
    // An edge cell counts as an arrow only while there is text to scroll to on that side;
    // otherwise the press places the cursor.
    const int Step = (Press.X == 0 && CanScroll(-1))           ? -1
                     : (Press.X == Size.X - 1 && CanScroll(1)) ? 1
                                                               : 0;
    if (Step != 0) {
        // Each press and auto-repeat on an arrow scrolls by one character, also when quick
        // presses count as a double click.
        do {
            if (MakeLocal(Event.Where) == Press) {
                // The target is one character outside the field, and Update scrolls to bring the
                // cursor back in sight. Off the arrow, repeats do nothing.
                MoveCursor(PosAtColumn(Step < 0 ? -1 : FieldWidth()), false);
            }
        } while (MouseEvent(Event, evMouseAuto));
        return;
    }
    if (Event.Double) {
        SelectAll(true);
        return;
    }
    // Beyond either end of the text cells the drag scrolls.
    auto PosAt = [this](int X) { return PosAtColumn(std::clamp(X, 0, FieldWidth() + 1) - 1); };
    const int Fixed = PosAt(Press.X);
    do {
        // On the first pass both ends are equal, which places the cursor with nothing selected.
        // evMouseAuto keeps the scrolling going while the pointer rests beyond an end.
        SetSelection(Fixed, PosAt(MakeLocal(Event.Where).X));
    } while (MouseEvent(Event, evMouseMove | evMouseAuto));
}

void TInputLine::Update() {
    // The order counts: Data is cut before positions are clamped to its length, SelStart is
    // settled before it bounds SelEnd, and ScrollFor needs the final CurPos.
    if (Length() > MaxLen) Data.resize(FitBytes(Data, size_t(MaxLen)));
    CurPos = Boundary(std::clamp(CurPos, 0, Length()));
    SelStart = Boundary(std::clamp(SelStart, 0, Length()));
    SelEnd = Boundary(std::clamp(SelEnd, SelStart, Length()));
    FirstPos = ScrollFor(FirstPos);
    SetCursor(Columns(FirstPos, CurPos) + 1, 0);
    DrawView();
}

}  // namespace tui
