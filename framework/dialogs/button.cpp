// TButton: drawing the face and shadow, pressing by mouse and keys, the default role.
#include <algorithm>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/views/group.h>

namespace tui {

namespace {

// The dialog's button entries: normal, default, selected, disabled, shortcut (three times),
// shadow.
constexpr char ButtonPalette[] = "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F";

constexpr char ShadowTop = '\xDC';     // ▄
constexpr char ShadowSide = '\xDB';    // █
constexpr char ShadowBottom = '\xDF';  // ▀

}  // namespace

TButton::TButton(const TRect& Bounds, std::string_view ATitle, uint16_t ACommand, uint8_t AFlags)
    : TView(Bounds),
      Title(ATitle),
      Command(ACommand),
      Flags(AFlags),
      AmDefault(AFlags & bfDefault) {
    // The pre- and post-process options let the button see keys while another view has the focus;
    // IsShortcut relies on that for Alt+letter and the plain letter.
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
    // Sets the bit directly, since SetState would also redraw a view still under construction.
    if (!CommandEnabled(Command)) State |= sfDisabled;
}

TButton::~TButton() {
    // Done here because, once the base destructor runs, virtual calls no longer reach
    // TButton::SetState and so not MakeDefault.
    if (Owner) Owner->Remove(this);
}

void TButton::Draw() {
    DrawState(false);
}

TPalette TButton::GetPalette() const {
    return TPalette(ButtonPalette, sizeof(ButtonPalette) - 1);
}

void TButton::HandleEvent(TEvent& Event) {
    // A click on the shadow is used up before the base class sees it, so it has no effect at all.
    if (Event.What == evMouseDown && !InFace(Event.Where)) {
        ClearEvent(Event);
        return;
    }
    TView::HandleEvent(Event);
    switch (Event.What) {
        case evMouseDown:
            TrackMouse(Event);
            ClearEvent(Event);
            break;
        case evKeyDown: {
            // The phase test keeps Space and Enter from pressing the button during the pre- and
            // post-process passes.
            bool Activates = Owner && Owner->Phase == phFocused && (State & sfFocused) &&
                             (Event.KeyCode == kbSpace || Event.KeyCode == kbEnter);
            if (Activates || IsShortcut(Event)) {
                Press();
                ClearEvent(Event);
            }
            break;
        }
        case evBroadcast:
            if (Event.Command == cmDefault && AmDefault && !(State & sfDisabled)) {
                Press();
                ClearEvent(Event);
            } else if ((Event.Command == cmGrabDefault || Event.Command == cmReleaseDefault) &&
                       (Flags & bfDefault)) {
                // Only a bfDefault button follows these: when a plain button gains the focus, this
                // one drops AmDefault, and cmDefault then presses the focused button instead.
                AmDefault = Event.Command == cmReleaseDefault;
                DrawView();
            } else if (Event.Command == cmCommandSetChanged) {
                bool Off = !CommandEnabled(Command);
                if (Off != GetState(sfDisabled)) SetState(sfDisabled, Off);
            }
            break;
        default:
            break;
    }
}

void TButton::SetState(uint16_t AState, bool Enable) {
    TView::SetState(AState, Enable);
    if (AState & (sfSelected | sfActive | sfFocused | sfDisabled)) DrawView();
    if (AState & sfFocused) MakeDefault(Enable);
}

void TButton::Press() {
    // The command is only queued here; it is handled as an event of its own after the current one,
    // not inside this call.
    PutEvent(TEvent::Message((Flags & bfBroadcast) ? evBroadcast : evCommand, Command, this));
}

void TButton::DrawState(bool Down) {
    const int W = Size.X;
    const int Rows = FaceRows();
    const int Indent = Down ? 1 : 0;
    const uint16_t Colors = FaceColors();
    const uint8_t Shadow = MapColor(8);
    // Centred on the face (W - 1 cells); an odd blank goes to the left.
    const int TitleX = (Flags & bfLeftJust) ? 1 : std::max((W - CStrLen(Title)) / 2, 0);
    TDrawBuffer B;
    for (int Y = 0; Y < Rows; ++Y) {
        B.MoveChar(0, ' ', Shadow, W);
        // The face covers cells 0 to W - 2 when raised and 1 to W - 1 when pressed, where it
        // overwrites the shadow column.
        B.MoveChar(Indent, ' ', uint8_t(Colors), W - 1);
        // The title goes on the middle face row, the upper one of an even number: 3 rows give row
        // 1, 2 rows give row 0.
        if (Y == (Rows - 1) / 2) B.MoveCStr(Indent + TitleX, Title, Colors);
        if (!Down) B.MoveChar(W - 1, Y == 0 ? ShadowTop : ShadowSide, Shadow, 1);
        WriteLine(0, Y, W, 1, B);
    }
    if (Rows == Size.Y) return;
    B.MoveChar(0, ' ', Shadow, W);
    if (!Down) B.MoveChar(1, ShadowBottom, Shadow, W - 1);
    WriteLine(0, Size.Y - 1, W, 1, B);
}

void TButton::MakeDefault(bool Enable) {
    if (Flags & bfDefault) return;
    // This button hears its own broadcast too but ignores it, having no bfDefault; its AmDefault
    // is therefore set by hand below.
    Message(Owner, evBroadcast, Enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = Enable;
    DrawView();
}

int TButton::FaceRows() const {
    return Size.Y > 1 ? Size.Y - 1 : Size.Y;
}

// Each value packs two palette entries, the text in the low byte and the shortcut letter in the
// high byte: 0x0703 is entry 3 with entry 7. The order of the tests matters: disabled wins over
// focused, and focused over default.
uint16_t TButton::FaceColors() const {
    if (State & sfDisabled) return GetColor(0x0404);
    if (State & sfFocused) return GetColor(0x0703);
    if (AmDefault) return GetColor(0x0602);
    return GetColor(0x0501);
}

bool TButton::InFace(TPoint Where) const {
    return TRect(0, 0, Size.X - 1, FaceRows()).Contains(MakeLocal(Where));
}

bool TButton::IsShortcut(const TEvent& Event) const {
    char Key = HotKey(Title);
    // Without this, a title that has no shortcut would match any key whose character code is 0.
    if (Key == 0) return false;
    if (Event.KeyCode == GetAltCode(Key)) return true;
    return Owner && Owner->Phase == phPostProcess && UpCase(char(Event.CharCode())) == Key;
}

void TButton::TrackMouse(TEvent& Event) {
    bool Down = false;
    // The body runs once for the press itself, then for each move until the release. The face is
    // redrawn only when the pointer crosses its edge.
    do {
        bool In = InFace(Event.Where);
        if (In != Down) DrawState(Down = In);
    } while (MouseEvent(Event, evMouseMove));
    if (Down) DrawState(false);
    // Tests the release position afresh, so dragging off the face before letting go cancels the
    // press.
    if (InFace(Event.Where)) Press();
}

}  // namespace tui
