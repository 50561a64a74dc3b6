// TCounterView: a view of one's own for the test example, a number that keys and clicks change.
#pragma once

#include <picklist/framework/views/view.h>

// Shows "Count: N" on its first row, in the colour of a dialog's static text while it has no
// focus and of a selected button while it has. '+' or a left click counts up, '-' counts down,
// never below zero.
class TCounterView : public tui::TView {
public:
    explicit TCounterView(const tui::TRect& Bounds);

    void Draw() override;
    tui::TPalette GetPalette() const override;
    void HandleEvent(tui::TEvent& Event) override;
    void SetState(uint16_t AState, bool Enable) override;

    int Count = 0;
};
