// TDialog: the dialog palette, Esc and Enter, and ending the modal loop.
#include <picklist/framework/dialogs/dialog.h>

namespace tui {

namespace {

// Entry n holds n + 31: entry 12, the selected button, is 0x2B, application entry 43.
constexpr char DialogPalette[] =
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F"
    "\x40";

bool EndsDialog(uint16_t Command) {
    return Command == cmOK || Command == cmCancel || Command == cmYes || Command == cmNo;
}

}  // namespace

TDialog::TDialog(const TRect& Bounds, std::string_view ATitle)
    : TWindow(Bounds, ATitle, wnNoNumber) {
    GrowMode = 0;
    Flags = wfMove | wfClose;
    Palette = wpGrayWindow;
}

TPalette TDialog::GetPalette() const {
    return TPalette(DialogPalette, sizeof(DialogPalette) - 1);
}

void TDialog::HandleEvent(TEvent& Event) {
    // The window and its views go first; a focused button that takes Enter clears the event, so
    // only unused keys are translated below.
    TWindow::HandleEvent(Event);
    if (Event.What == evKeyDown && (Event.KeyCode == kbEsc || Event.KeyCode == kbEnter)) {
        // The queued cmCancel comes back through this method as a command and ends a modal loop in
        // the branch below.
        PutEvent(Event.KeyCode == kbEsc ? TEvent::Message(evCommand, cmCancel)
                                        : TEvent::Message(evBroadcast, cmDefault));
        ClearEvent(Event);
    } else if (Event.What == evCommand && EndsDialog(Event.Command) && (State & sfModal)) {
        EndModal(Event.Command);
        ClearEvent(Event);
    }
}

bool TDialog::Valid(uint16_t Command) {
    // The short circuit skips the window's own check, so contents that fail it cannot block
    // Cancel.
    return Command == cmCancel || TWindow::Valid(Command);
}

}  // namespace tui
