// TScrollBar: drawing, the thumb formula, mouse tracking and keys.
#include <algorithm>

#include <picklist/framework/views/group.h>
#include <picklist/framework/views/scroll_bar.h>

namespace tui {

namespace {

// Maps a value between Min and Max to a thumb cell on the bar and back, and lets the mouse, wheel
// and keys change it. These inputs end in SetValue, which like SetRange and SetStep goes through
// SetParams, where values are clamped, redrawn and announced. The owner hears of presses and value
// changes by broadcast. ThumbPos serves drawing, hit testing and dragging alike, so the three
// agree on where the thumb is.
constexpr char ScrollBarPalette[] = "\x04\x05\x05";

constexpr char PageChar = '\xB1';
constexpr char ThumbChar = '\xFE';
// Back and forward arrows, vertical then horizontal.
constexpr char VerticalArrows[] = "\x1E\x1F";
constexpr char HorizontalArrows[] = "\x11\x10";

// Rounded A * B / C without overflow for 32-bit operands.
int64_t ScaleRound(int64_t A, int64_t B, int64_t C) {
    // Adding half of C rounds to nearest for operands that are not negative: 5 * 7 / 10 gives (35
    // + 5) / 10 = 4. C must not be zero.
    return (A * B + C / 2) / C;
}

}  // namespace

TScrollBar::TScrollBar(const TRect& Bounds) : TView(Bounds) {
    // Without this bit in the mask the owning group would not pass wheel events on.
    EventMask |= evMouseWheel;
    GrowMode =
        Vertical() ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

void TScrollBar::Draw() {
    const char* Arrows = Vertical() ? VerticalArrows : HorizontalArrows;
    int Len = Length();
    TDrawBuffer B;
    B.MoveChar(0, Arrows[0], MapColor(2), 1);
    B.MoveChar(1, PageChar, MapColor(1), Len - 2);
    B.MoveChar(Len - 1, Arrows[1], MapColor(2), 1);
    // Drawn last, because it replaces one of the page cells.
    B.MoveChar(ThumbPos(), ThumbChar, MapColor(3), 1);
    if (Vertical()) {
        // The same buffer is written as a block one cell wide, so that successive cells go down
        // the rows.
        WriteBuf(0, 0, 1, Len, B);
    } else {
        WriteLine(0, 0, Len, 1, B);
    }
}

TPalette TScrollBar::GetPalette() const {
    return TPalette(ScrollBarPalette, sizeof(ScrollBarPalette) - 1);
}

void TScrollBar::HandleEvent(TEvent& Event) {
    TView::HandleEvent(Event);
    switch (Event.What) {
        case evMouseDown: {
            Message(Owner, evBroadcast, cmScrollBarClicked, this);
            TPart Part = PartAt(MakeLocal(Event.Where));
            if (Part == spThumb) {
                TrackThumb(Event);
            } else {
                TrackPart(Event, Part);
            }
            ClearEvent(Event);
            break;
        }
        case evMouseWheel:
            StepBy(int64_t(Event.Wheel == mwUp ? -WheelSteps : WheelSteps) * ArStep);
            ClearEvent(Event);
            break;
        case evKeyDown:
            // An unused key stays uncleared, so other views can still have it.
            if (GetState(sfVisible) && HandleKey(Event.KeyCode)) ClearEvent(Event);
            break;
    }
}

void TScrollBar::ScrollDraw() {
    Message(Owner, evBroadcast, cmScrollBarChanged, this);
}

int TScrollBar::ScrollStep(TPart Part) {
    switch (Part) {
        case spArrowBack:
            return -ArStep;
        case spArrowForward:
            return ArStep;
        case spPageBack:
            return -PgStep;
        case spPageForward:
            return PgStep;
        default:
            return 0;
    }
}

void TScrollBar::SetParams(int AValue, int AMin, int AMax, int APgStep, int AArStep) {
    // std::clamp needs its low bound not above its high one. A call with value 5, Min 10 and Max 3
    // ends with all three at 10.
    AMax = std::max(AMax, AMin);
    AValue = std::clamp(AValue, AMin, AMax);
    bool ValueChanged = AValue != Value;
    bool Changed = ValueChanged || AMin != Min || AMax != Max;
    Value = AValue;
    Min = AMin;
    Max = AMax;
    PgStep = APgStep;
    ArStep = AArStep;
    if (Changed) DrawView();
    // Sent after the fields are stored, so a listener reads the new Value. A new range that leaves
    // Value alone redraws without this message, and new steps alone do neither.
    if (ValueChanged) ScrollDraw();
}

void TScrollBar::SetRange(int AMin, int AMax) {
    SetParams(Value, AMin, AMax, PgStep, ArStep);
}

void TScrollBar::SetStep(int APgStep, int AArStep) {
    SetParams(Value, Min, Max, APgStep, AArStep);
}

void TScrollBar::SetValue(int AValue) {
    SetParams(AValue, Min, Max, PgStep, ArStep);
}

TScrollBar::TPart TScrollBar::PartAt(TPoint Local) const {
    if (!GetExtent().Contains(Local)) return spOutside;
    int At = Along(Local);
    int Thumb = ThumbPos();
    if (At == 0) return spArrowBack;
    if (At == Length() - 1) return spArrowForward;
    if (At < Thumb) return spPageBack;
    if (At > Thumb) return spPageForward;
    return spThumb;
}

int TScrollBar::ThumbPos() const {
    int64_t Range = int64_t(Max) - Min;
    // An empty range would divide by zero; the thumb rests next to the back arrow.
    if (Range == 0) return 1;
    // A bar of 12 has thumb cells 1 to 10, that is 9 steps: value 50 in 0..100 gives 1 + (450 +
    // 50) / 100 = 6.
    return 1 + int(ScaleRound(int64_t(Value) - Min, Length() - 3, Range));
}

int TScrollBar::Length() const {
    // Two arrows and a thumb need three cells, so Length() - 3 is not negative in the formulas.
    return std::max(Vertical() ? Size.Y : Size.X, 3);
}

int TScrollBar::ValueAt(int Pos) const {
    int Steps = Length() - 3;
    // With a single thumb cell there is no distance to divide by.
    if (Steps == 0) return Min;
    return int(Min + ScaleRound(Pos - 1, int64_t(Max) - Min, Steps));
}

void TScrollBar::TrackThumb(TEvent& Event) {
    do {
        int Pos = std::clamp(Along(MakeLocal(Event.Where)), 1, Length() - 2);
        // Several values can share a cell, so the way back is not exact: in the 12-cell bar value
        // 50 sits at 6, but cell 6 yields 56. Without this test, merely pressing the thumb would
        // change the value.
        if (Pos != ThumbPos()) SetValue(ValueAt(Pos));
    } while (MouseEvent(Event, evMouseMove));
}

void TScrollBar::TrackPart(TEvent& Event, TPart Part) {
    do {
        // The part is looked up again on each repeat, so paging pauses once the thumb reaches the
        // mouse or the mouse leaves the part.
        if (PartAt(MakeLocal(Event.Where)) == Part) StepBy(ScrollStep(Part));
    } while (MouseEvent(Event, evMouseAuto));
}

void TScrollBar::StepBy(int64_t Delta) {
    // The sum is made in 64 bits and clamped before narrowing, so steps near the int limits cannot
    // wrap.
    SetValue(int(std::clamp<int64_t>(int64_t(Value) + Delta, Min, Max)));
}

bool TScrollBar::HandleKey(uint16_t KeyCode) {
    struct TKeyStep {
        uint16_t Key;
        TPart Part;
    };
    static constexpr TKeyStep VerticalSteps[] = {{kbUp, spArrowBack},
                                                 {kbDown, spArrowForward},
                                                 {kbPgUp, spPageBack},
                                                 {kbPgDn, spPageForward}};
    static constexpr TKeyStep HorizontalSteps[] = {{kbLeft, spArrowBack},
                                                   {kbRight, spArrowForward},
                                                   {kbCtrlLeft, spPageBack},
                                                   {kbCtrlRight, spPageForward}};
    // The keys to Min and to Max.
    uint16_t ToMin = Vertical() ? kbCtrlPgUp : kbHome;
    uint16_t ToMax = Vertical() ? kbCtrlPgDn : kbEnd;
    if (KeyCode == ToMin || KeyCode == ToMax) {
        SetValue(KeyCode == ToMin ? Min : Max);
        return true;
    }
    // Both tables must keep the same length, or the conditional no longer yields an array to loop
    // over.
    for (const TKeyStep& K : Vertical() ? VerticalSteps : HorizontalSteps) {
        if (K.Key == KeyCode) {
            StepBy(ScrollStep(K.Part));
            return true;
        }
    }
    return false;
}

}  // namespace tui
