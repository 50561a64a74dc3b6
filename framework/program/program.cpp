// TProgram and TApplication: the event source, idle work, the screen and its cursor.
#include <algorithm>

#include <picklist/framework/menus/menu_view.h>
#include <picklist/framework/menus/status_line.h>
#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>

namespace tui {

// Runs the root view group: it turns driver input into events, does idle work while none waits,
// and sends the drawn screen back to the driver. Run builds the views and enters the modal loop,
// which draws its events from GetEvent; that goes through ReadInput to TranslateInput, where
// resizes and redraws are handled without producing an event. Views draw into Screen, and the
// driver sees the result only at Flush. The globals here are set during construction and InitViews
// and cleared by the destructor.
PProgram Application = nullptr;
PDeskTop Desktop = nullptr;
PMenuBar MenuBar = nullptr;
PStatusLine StatusLine = nullptr;

namespace {

// 1 desktop; 2-7 menus and status line; 8-15 blue, 16-23 cyan, 24-31 gray window;
// 32-64 dialog.
constexpr char AppPalette[] =
    "\x71"
    "\x70\x78\x74\x20\x28\x24"
    "\x17\x1F\x1A\x31\x31\x1E\x71\x1F"
    "\x37\x3F\x3A\x13\x13\x3E\x21\x3F"
    "\x70\x7F\x7A\x13\x13\x70\x7F\x7E"
    "\x70\x7F\x7A\x13\x13\x70\x70\x7F\x7E\x20\x2B\x2F\x78\x2E\x70\x30"
    "\x3F\x3E\x1F\x2F\x1A\x20\x72\x30\x3F\x30\x2F\x3E\x31\x13\x38\x07"
    "\x3C";

}  // namespace

TProgram::TProgram(TDriver& ADriver)
    : TGroup(TRect(0, 0, ADriver.Columns(), ADriver.Rows())),
      Screen(ADriver.Columns(), ADriver.Rows()),
      Driver(ADriver) {
    Application = this;
    Target = &Screen;
    State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    Options = 0;
}

// Walks a copy of the view list because Remove takes views out of the group. The globals are
// cleared last, so they are still set while the views are being destroyed.
TProgram::~TProgram() {
    State &= ~sfVisible;
    for (PView V : std::vector<PView>(SubViews())) {
        Remove(V);
        delete V;
    }
    Application = nullptr;
    Desktop = nullptr;
    MenuBar = nullptr;
    StatusLine = nullptr;
}

TPalette TProgram::GetPalette() const {
    return TPalette(AppPalette, sizeof(AppPalette) - 1);
}

void TProgram::HandleEvent(TEvent& Event) {
    // The views get the event first, so one that clears a cmQuit command keeps the program
    // running.
    TGroup::HandleEvent(Event);
    if (Event.What == evCommand && Event.Command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(Event);
    }
}

void TProgram::ChangeBounds(const TRect& Bounds) {
    TGroup::ChangeBounds(Bounds);
    // Until InitViews has inserted the desktop there are no margins to apply.
    if (!Desktop || Desktop->Owner != this) return;
    // With margins of one row above and below, an 80x25 screen gives rows 1 to 24. On a one-row
    // screen the bottom would be 0, above the top at 1, so it is raised to 1 and the desktop is
    // empty.
    TRect R(DesktopMargins.A, Size - DesktopMargins.B);
    R.B.X = std::max(R.B.X, R.A.X);
    R.B.Y = std::max(R.B.Y, R.A.Y);
    if (R != Desktop->GetBounds()) Desktop->ChangeBounds(R);
}

void TProgram::GetEvent(TEvent& Event) {
    if (Pending.What != evNothing) {
        Event = Pending;
        Pending = TEvent{};
    } else if (!ReadInput(Event, 0)) {
        // Idle runs before the flush so that what it draws is shown before the wait, and before
        // WakeMs is read so that a WakeWithin call made in Idle shortens this very wait. The reset
        // then makes that request last for one wait only.
        Idle();
        Flush();
        const int Timeout = std::min(PollTimeout(), WakeMs);
        WakeMs = IdleWakeMs;
        if (!ReadInput(Event, Timeout)) Event = TEvent{};
    }
    if (!StatusLine) return;
    PView Status = StatusLine;
    if ((Event.What & evKeyDown) ||
        ((Event.What & evMouseDown) && ViewAt(MakeLocal(Event.Where)) == Status)) {
        Status->HandleEvent(Event);
    }
}

void TProgram::PutEvent(const TEvent& Event) {
    // There is one slot: a second event put back before GetEvent runs replaces the first.
    Pending = Event;
}

void TProgram::Idle() {
    if (StatusLine) StatusLine->Update();
    if (TakeCommandSetChanged()) Message(this, evBroadcast, cmCommandSetChanged, nullptr);
}

void TProgram::InitDesktop() {
    TRect R = GetExtent();
    R.A.Y += 1;
    R.B.Y -= 1;
    Desktop = new TDeskTop(R);
}

void TProgram::InitStatusLine() {}

void TProgram::InitMenuBar() {}

void TProgram::InitViews() {
    if (ViewsInitialised) return;
    // Set before the Init calls, so a nested call to InitViews returns at once.
    ViewsInitialised = true;
    InitDesktop();
    InitStatusLine();
    InitMenuBar();
    if (Desktop) {
        // A desktop at (0,1) of size 80x23 on an 80x25 screen gives A = (0,1) and B = (0,1), which
        // ChangeBounds later applies to any new size.
        DesktopMargins = TRect(Desktop->Origin, Size - (Desktop->Origin + Desktop->Size));
        Insert(Desktop);
    }
    if (StatusLine) Insert(StatusLine);
    if (MenuBar) Insert(MenuBar);
}

void TProgram::Run() {
    InitViews();
    DrawView();
    Execute();
    Flush();
}

PView TProgram::ValidView(PView P) {
    if (P && !P->Valid(cmValid)) {
        delete P;
        return nullptr;
    }
    return P;
}

void TProgram::Flush() {
    int X = 0, Y = 0;
    bool Visible = false, Insert = false;
    PView V = Current;
    // Follows Current down to the innermost view, the one whose cursor may be shown. If it has no
    // visible, focused and uncovered cursor, the driver is told to hide it.
    while (auto* G = dynamic_cast<PGroup>(V)) {
        if (!G->Current) break;
        V = G->Current;
    }
    if (V && (V->State & sfCursorVis) && (V->State & sfFocused) && V->CellVisible(V->Cursor)) {
        TPoint P = V->MakeGlobal(V->Cursor);
        X = P.X;
        Y = P.Y;
        Visible = true;
        Insert = V->State & sfCursorIns;
    }
    Driver.Flush(Screen.Cells, X, Y, Visible, Insert);
}

void TProgram::SetScreenSize(int Cols, int Rows) {
    if (Cols == Screen.Cols && Rows == Screen.Rows) return;
    // The buffer is resized before the views, so that they redraw into cells of the new size.
    Screen.Resize(Cols, Rows);
    ChangeBounds(TRect(0, 0, Cols, Rows));
    DrawView();
}

int TProgram::PollTimeout() const {
    if (!MouseButtons) return IdleWakeMs;
    uint64_t Now = Driver.NowMs();
    // While a button is held the wait ends when the next auto-repeat is due: 30 ms ahead gives 30,
    // already past gives 0. The comparison also keeps the unsigned subtraction from wrapping.
    return NextAutoTime > Now ? int(std::min<uint64_t>(NextAutoTime - Now, IdleWakeMs)) : 0;
}

bool TProgram::ReadInput(TEvent& Event, int TimeoutMs) {
    TInputRecord In;
    int Timeout = TimeoutMs;
    while (Driver.Poll(In, Timeout)) {
        if (TranslateInput(In, Event)) return true;
        // Only the first poll may wait. After a record that yields no event, the rest of the queue
        // is drained without sleeping, so the caller gets back to its idle work and flush.
        Timeout = 0;
    }
    // Reached only when no queued input gave an event, so real input goes ahead of auto-repeat.
    if (MouseButtons && Driver.NowMs() >= NextAutoTime) {
        Event = TEvent::Mouse(evMouseAuto, MouseWhere, MouseButtons);
        NextAutoTime = Driver.NowMs() + RepeatIntervalMs;
        return true;
    }
    return false;
}

bool TProgram::TranslateInput(const TInputRecord& In, TEvent& Event) {
    switch (In.What) {
        case TInputRecord::Kind::Key:
            Event = TEvent::Key(In.Key.KeyCode, In.Key.Shift, In.Key.Text);
            return true;
        case TInputRecord::Kind::Mouse: {
            const TMouseRecord& M = In.Mouse;
            TPoint Where{M.X, M.Y};
            uint64_t Now = Driver.NowMs();
            Event = TEvent{};
            Event.Where = Where;
            Event.Shift = M.Shift;
            switch (M.What) {
                case TMouseRecord::Press:
                    Event.What = evMouseDown;
                    // A press that completes a double click cannot start another: three quick
                    // presses on one cell count as single, double, single. The 400 ms limit is
                    // inclusive.
                    Event.Double = !LastPressDouble && M.Button == LastPressButton &&
                                   Where == LastPressWhere && Now - LastPressTime <= DoubleClickMs;
                    LastPressDouble = Event.Double;
                    LastPressButton = M.Button;
                    LastPressWhere = Where;
                    LastPressTime = Now;
                    MouseButtons |= M.Button;
                    NextAutoTime = Now + RepeatDelayMs;
                    break;
                case TMouseRecord::Release:
                    Event.What = evMouseUp;
                    // A release that names no button clears them all.
                    MouseButtons = M.Button ? uint8_t(MouseButtons & ~M.Button) : 0;
                    break;
                case TMouseRecord::Move:
                    Event.What = evMouseMove;
                    break;
                case TMouseRecord::WheelUp:
                case TMouseRecord::WheelDown:
                    Event.What = evMouseWheel;
                    Event.Wheel = M.What == TMouseRecord::WheelUp ? mwUp : mwDown;
                    break;
            }
            Event.Buttons = MouseButtons;  // every button held, the one just pressed included
            // Compared before MouseWhere is updated; a move within the same cell is dropped.
            if (Event.What == evMouseMove && Where == MouseWhere) return false;
            MouseWhere = Where;
            return true;
        }
        case TInputRecord::Kind::Resize:
            SetScreenSize(Driver.Columns(), Driver.Rows());
            return false;
        case TInputRecord::Kind::Redraw:
            DrawView();
            return false;
        case TInputRecord::Kind::None:
            break;
    }
    return false;
}

// The session base is constructed first, so its driver exists when TProgram asks for its size, and
// it is destroyed last, after the views are gone.
TApplication::TApplication(const TApplicationOptions& AOptions)
    : TTerminalSession(AOptions), TProgram(SessionDriver()) {}
TApplication::~TApplication() = default;

}  // namespace tui
