// TWindow: frame, palette choice, closing, Tab navigation and standard scroll bars.
#include <picklist/framework/views/window.h>

namespace tui {

namespace {

// Application entries 8-15, 16-23 and 24-31.
constexpr char BlueWindowPalette[] = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
constexpr char CyanWindowPalette[] = "\x10\x11\x12\x13\x14\x15\x16\x17";
constexpr char GrayWindowPalette[] = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";
// Leaves out the terminating null of the literals; MapColor answers an index above 8 with
// ErrorAttr.
constexpr int WindowPaletteSize = 8;

}  // namespace

TWindow::TWindow(const TRect& Bounds, std::string_view ATitle, int16_t ANumber)
    : TGroup(Bounds), Title(ATitle), Number(ANumber) {
    // Set directly, as there is no owner yet to redraw or notify.
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect;
    GrowMode = gfGrowAll | gfGrowRel;
    // The frame lives in the window's own coordinates, hence the extent and not Bounds. A call
    // made in a constructor does not reach an override in a derived class.
    Frame = InitFrame(GetExtent());
    Insert(Frame);
}

TPalette TWindow::GetPalette() const {
    switch (Palette) {
        case wpCyanWindow:
            return TPalette(CyanWindowPalette, WindowPaletteSize);
        case wpGrayWindow:
            return TPalette(GrayWindowPalette, WindowPaletteSize);
        default:
            return TPalette(BlueWindowPalette, WindowPaletteSize);
    }
}

void TWindow::HandleEvent(TEvent& Event) {
    // The group goes first, so close and Tab are handled here only if nothing inside has consumed
    // them.
    TGroup::HandleEvent(Event);
    // A close command that names another window in InfoPtr is left alone.
    if (Event.What == evCommand && Event.Command == cmClose && (Flags & wfClose) &&
        (Event.InfoPtr == nullptr || Event.InfoPtr == this)) {
        // Cleared before closing, because ClearEvent needs a window that still exists.
        ClearEvent(Event);
        if (State & sfModal) {
            EndModal(cmCancel);
        } else {
            Close();  // may destroy this window: nothing may follow
        }
    } else if (Event.What == evKeyDown && (Event.KeyCode == kbTab || Event.KeyCode == kbShiftTab)) {
        SelectNext(Event.KeyCode == kbShiftTab);
        ClearEvent(Event);
    }
}

void TWindow::SetState(uint16_t AState, bool Enable) {
    TGroup::SetState(AState, Enable);
    // The nested call carries only sfActive, so it does not come back here again.
    if (AState & sfSelected) SetState(sfActive, Enable);
}

void TWindow::CalcBounds(TRect& Bounds, TPoint Delta) {
    TGroup::CalcBounds(Bounds, Delta);
    KeepInOwner(Bounds);
}

void TWindow::Close() {
    // The window must have been created with new. Its base destructor detaches it from the owner.
    if (Valid(cmClose)) delete this;
}

PScrollBar TWindow::StandardScrollBar(uint16_t AOptions) {
    // Both bars lie on the frame, clear of the corners. In a 40 by 10 window the vertical one
    // takes column 39, rows 1 to 8, and the horizontal one row 9, columns 2 to 37.
    TRect R = (AOptions & sbVertical) ? TRect(Size.X - 1, 1, Size.X, Size.Y - 1)
                                      : TRect(2, Size.Y - 1, Size.X - 2, Size.Y);
    auto* Bar = new TScrollBar(R);
    if (AOptions & sbHandleKeyboard) Bar->Options |= ofPostProcess;
    Insert(Bar);
    return Bar;
}

PFrame TWindow::InitFrame(const TRect& Bounds) {
    return new TFrame(Bounds);
}

}  // namespace tui
