// TInputLine: drawing, editing keys, mouse selection and the data record.
#include "framework/dialogs/input_line.h"

#include <algorithm>
#include <cstring>

namespace tui {

namespace {

constexpr char InputLinePalette[] = "\x13\x14\x15";
constexpr char LeftArrow = '\x11';   // ◄
constexpr char RightArrow = '\x10';  // ►

bool Printable(uint8_t Ch) {
    return Ch >= ' ' && Ch != 0x7F;
}

}  // namespace

TInputLine::TInputLine(const TRect& Bounds, int AMaxLen)
    : TView(Bounds), MaxLen(std::clamp(AMaxLen, 0, MaxLenLimit)) {
    State |= sfCursorVis | sfCursorIns;
    Options |= ofSelectable | ofFirstClick;
    SetCursor(1, 0);
}

void TInputLine::Draw() {
    const uint8_t Color = MapColor(1);
    const int Width = TextWidth();
    TDrawBuffer B;
    B.MoveChar(0, ' ', Color, Size.X);
    int Shown = std::clamp(Length() - FirstPos, 0, Width);
    if (Shown > 0) B.MoveBuf(1, Data.data() + FirstPos, Color, Shown);
    if (State & sfSelected) {
        const uint8_t Selected = MapColor(2);
        int From = std::max(SelStart - FirstPos, 0);
        int To = std::min(SelEnd - FirstPos, Width);
        for (int I = From; I < To; ++I) B.PutAttribute(I + 1, Selected);
    }
    if (CanScroll(-1)) B.MoveChar(0, LeftArrow, MapColor(3), 1);
    if (CanScroll(1)) B.MoveChar(Size.X - 1, RightArrow, MapColor(3), 1);
    WriteLine(0, 0, Size.X, Size.Y, B);
    SetCursor(CurPos - FirstPos + 1, 0);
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
    size_t N = std::min(Data.size(), size_t(MaxLen));
    Bytes[0] = char(N);
    std::memset(Bytes + 1, 0, size_t(MaxLen));
    std::memcpy(Bytes + 1, Data.data(), N);
}

void TInputLine::SetData(void* Rec) {
    const auto* Bytes = static_cast<const char*>(Rec);
    Data.assign(Bytes + 1, std::min<size_t>(uint8_t(Bytes[0]), size_t(MaxLen)));
    SelectAll(true);
}

void TInputLine::SelectAll(bool Enable) {
    SetSelection(0, Enable ? Length() : 0);
}

int TInputLine::TextWidth() const {
    return std::max(Size.X - 2, 1);
}

bool TInputLine::CanScroll(int Delta) const {
    return Delta < 0 ? FirstPos > 0 : Length() - FirstPos > TextWidth();
}

int TInputLine::Anchor() const {
    if (SelStart == SelEnd) return CurPos;
    return CurPos == SelStart ? SelEnd : SelStart;
}

void TInputLine::SetSelection(int Fixed, int Pos) {
    CurPos = Pos;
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

void TInputLine::Type(char Ch) {
    DeleteSelection();
    if (!(State & sfCursorIns) && CurPos < Length()) {
        Data[size_t(CurPos++)] = Ch;
    } else if (Length() < MaxLen) {
        Data.insert(size_t(CurPos++), 1, Ch);
    }
    SelStart = SelEnd = CurPos;
}

bool TInputLine::EditKey(const TEvent& Event) {
    const bool Extend = Event.Shift & kbShift;
    auto WordLeft = [this](int P) {
        while (P > 0 && Data[size_t(P - 1)] == ' ') --P;
        while (P > 0 && Data[size_t(P - 1)] != ' ') --P;
        return P;
    };
    auto WordRight = [this](int P) {
        while (P < Length() && Data[size_t(P)] != ' ') ++P;
        while (P < Length() && Data[size_t(P)] == ' ') ++P;
        return P;
    };
    switch (Event.KeyCode) {
        case kbLeft:
            MoveCursor(CurPos - 1, Extend);
            break;
        case kbRight:
            MoveCursor(CurPos + 1, Extend);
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
            if (!DeleteSelection() && CurPos > 0) Data.erase(size_t(--CurPos), 1);
            break;
        case kbDel:
            if (!DeleteSelection() && CurPos < Length()) Data.erase(size_t(CurPos), 1);
            break;
        case kbIns:
            SetState(sfCursorIns, !(State & sfCursorIns));
            break;
        default:
            if (!Printable(Event.CharCode())) return false;
            Type(char(Event.CharCode()));
            break;
    }
    return true;
}

void TInputLine::TrackMouse(TEvent& Event) {
    const TPoint Press = MakeLocal(Event.Where);
    const int Step = (Press.X == 0 && CanScroll(-1))           ? -1
                     : (Press.X == Size.X - 1 && CanScroll(1)) ? 1
                                                               : 0;
    if (Step != 0) {
        // Each press and auto-repeat on an arrow scrolls by one character, also when quick
        // presses count as a double click.
        do {
            if (MakeLocal(Event.Where) == Press) {
                MoveCursor(Step < 0 ? FirstPos - 1 : FirstPos + TextWidth(), false);
            }
        } while (MouseEvent(Event, evMouseAuto));
        return;
    }
    if (Event.Double) {
        SelectAll(true);
        return;
    }
    // Beyond either end of the text cells the drag scrolls.
    auto PosAt = [this](int X) { return FirstPos + std::clamp(X, 0, TextWidth() + 1) - 1; };
    const int Fixed = PosAt(Press.X);
    do {
        SetSelection(Fixed, PosAt(MakeLocal(Event.Where).X));
    } while (MouseEvent(Event, evMouseMove | evMouseAuto));
}

void TInputLine::Update() {
    if (Length() > MaxLen) Data.resize(size_t(MaxLen));
    CurPos = std::clamp(CurPos, 0, Length());
    SelStart = std::clamp(SelStart, 0, Length());
    SelEnd = std::clamp(SelEnd, SelStart, Length());
    const int Width = TextWidth();
    FirstPos = std::clamp(FirstPos, std::max(CurPos - Width + 1, 0),
                          std::min(CurPos, std::max(Length() + 1 - Width, 0)));
    SetCursor(CurPos - FirstPos + 1, 0);
    DrawView();
}

}  // namespace tui
