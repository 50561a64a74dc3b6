// TCounterView: drawing, palette and the keys and clicks that change the count.
#include "testing/counter_view.h"

#include <string>

#include <picklist/framework/views/draw_buffer.h>

using namespace tui;

namespace {

// Dialog entries 6 (static text) and 12 (selected button).
constexpr char CounterPalette[] = "\x06\x0C";

}  // namespace

// Makes the view able to take the focus, which the '+' and '-' keys need to reach it.
TCounterView::TCounterView(const TRect& Bounds) : TView(Bounds) {
    Options |= ofSelectable;
}

void TCounterView::Draw() {
    TDrawBuffer Buf;
    // The argument is a 1-based place in CounterPalette: focused, 2 leads to dialog entry 12;
    // otherwise 1 leads to entry 6.
    const uint8_t Color = GetColor(GetState(sfFocused) ? 2 : 1);
    // Blanks the full width first, so going from 10 to 9 leaves no stale digit.
    Buf.MoveChar(0, ' ', Color, Size.X);
    Buf.MoveStr(0, "Count: " + std::to_string(Count), Color);
    WriteLine(0, 0, Size.X, Size.Y, Buf);
}

TPalette TCounterView::GetPalette() const {
    return TPalette(CounterPalette, sizeof(CounterPalette) - 1);
}

void TCounterView::HandleEvent(TEvent& Event) {
    TView::HandleEvent(Event);
    int Step = 0;
    if (Event.What == evKeyDown && Event.CharCode() == '+') Step = 1;
    if (Event.What == evKeyDown && Event.CharCode() == '-') Step = -1;
    if (Event.What == evMouseDown && (Event.Buttons & mbLeftButton)) Step = 1;
    if (Step == 0) return;
    // At zero a '-' leaves Count alone, yet the event is still cleared below.
    if (Count + Step >= 0) Count += Step;
    DrawView();
    ClearEvent(Event);
}

void TCounterView::SetState(uint16_t AState, bool Enable) {
    TView::SetState(AState, Enable);
    // Draw picks its colour by sfFocused.
    if (AState & sfFocused) DrawView();
}
