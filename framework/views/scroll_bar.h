// TScrollBar: a vertical or horizontal bar of arrows, page areas and a draggable thumb.
#pragma once

#include <cstdint>

#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// Options of a window's StandardScrollBar.
enum : uint16_t {
    sbHorizontal = 0x0000,
    sbVertical = 0x0001,
    sbHandleKeyboard = 0x0002,  // the bar sees keys in the post-process phase
};

// One notch of the mouse wheel moves a scroll bar or a list by this many arrow steps.
constexpr int WheelSteps = 3;

// Vertical when one column wide, otherwise horizontal.
// Palette: 1 page area, 2 arrows, 3 thumb.
class TUI_API TScrollBar : public TView {
public:
    // What a point of the bar is: the arrow towards Min or Max, the page area before or
    // after the thumb, the thumb, or outside the bar.
    enum TPart { spArrowBack, spArrowForward, spPageBack, spPageForward, spThumb, spOutside };

    explicit TScrollBar(const TRect& Bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    // Mouse: arrows and page areas step (repeating while held), the thumb drags, the wheel
    // steps by WheelSteps arrow steps. Keys move the value (vertical: Up, Down, PgUp, PgDn,
    // Ctrl+PgUp, Ctrl+PgDn; horizontal: Left, Right, Ctrl+Left, Ctrl+Right, Home, End).
    void HandleEvent(TEvent& Event) override;

    // Called after Value changed: broadcasts cmScrollBarChanged (InfoPtr this) to the owner.
    virtual void ScrollDraw();
    // The change of Value that one click on Part asks for.
    virtual int ScrollStep(TPart Part);

    // Raises AMax to AMin and clamps AValue into AMin..AMax; redraws when anything shown
    // changed and calls ScrollDraw when Value changed.
    void SetParams(int AValue, int AMin, int AMax, int APgStep, int AArStep);
    void SetRange(int AMin, int AMax);
    void SetStep(int APgStep, int AArStep);
    void SetValue(int AValue);

    bool Vertical() const { return Size.X == 1; }
    // The part under a point in view coordinates.
    TPart PartAt(TPoint Local) const;
    // Position of the thumb along the bar: 1 .. Length() - 2.
    int ThumbPos() const;

    // Min <= Value <= Max.
    int Value = 0;
    int Min = 0;
    int Max = 0;
    int PgStep = 1;
    int ArStep = 1;

private:
    // Cells along the bar (at least 3: two arrows and one thumb cell).
    int Length() const;
    int Along(TPoint Local) const { return Vertical() ? Local.Y : Local.X; }
    // The value whose thumb stands at Pos.
    int ValueAt(int Pos) const;
    // Moves Value by Delta, stopping at Min and Max.
    void StepBy(int64_t Delta);
    void TrackThumb(TEvent& Event);
    void TrackPart(TEvent& Event, TPart Part);
    // Moves the value for a key; false when the key is not one of the bar's.
    bool HandleKey(uint16_t KeyCode);
};
using PScrollBar = TScrollBar*;

}  // namespace tui
