// The driver on the controlling terminal: raw mode and modes, decoded input, diffed output,
// resize, suspend and resume, and the restore of the terminal on every way out.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <picklist/platform/terminal/internal/terminal_driver.h>
#include <picklist/platform/terminal/internal/terminal_modes.h>
#include <picklist/platform/terminal/key_codes.h>

namespace tui {

namespace {

// Asks for the keyboard protocol and the terminal's type, then for the device attributes,
// which every terminal answers (after the protocol's answer, where it speaks the protocol).
constexpr std::string_view KeyboardQuery = "\x1b[?u\x1b[>c\x1b[c";
// GNU screen's type in the secondary device attributes. While mouse reporting is on, screen
// holds a lone ESC from the user's terminal until the next byte comes (it may begin a mouse
// report), so Esc would arrive only with the next key: there the mouse stays off. Screen also
// drops 24-bit colours, which COLORTERM from outside it may ask for, and erases in the default
// colours, whatever TERM says.
constexpr int GnuScreenType = 'S';
// Disambiguate, alternate keys, all keys as escapes (so Shift+Space is reported), text.
constexpr std::string_view KeyboardPush = "\x1b[>29u";
// How long after the start the exit waits, at most, for the answers to the questions about the
// terminal's state, where the program ends sooner than they come.
constexpr uint64_t AnswerWaitMs = 300;
constexpr uint64_t EscapeTimeoutMs = 50;
// How long the band waits, at most, for the terminal to tell where the cursor is.
constexpr uint64_t CursorReportWaitMs = 1000;
constexpr std::string_view CursorQuery = "\x1b[6n";
// Without a SIGWINCH handler the size is read at least this often.
constexpr int SizeCheckMs = 100;
constexpr size_t ReadChunk = 4096;
constexpr char LinuxShiftStateRequest = 6;
constexpr uint8_t ScanSpace = 0x39;

// The state the signal handlers share with the driver that owns the terminal. The handlers
// touch only atomics and the termios records, which are written before they are installed.
struct TOwner {
    std::atomic<int> Tty{-1};
    std::atomic<int> Wake{-1};
    termios Saved{};
    termios Raw{};
    std::atomic<bool> InModes{false};  // the terminal is in raw mode with our modes on
    std::atomic<bool> Pushed{false};   // keyboard flags pushed; the exit pops them
    std::atomic<bool> NoMouse{false};  // mouse reporting turned off for the terminal's sake
    std::atomic<bool> Resized{false};  // SIGWINCH came
    std::atomic<bool> Resumed{false};  // SIGCONT came
    std::atomic<bool> Ended{false};    // restored for good: a resume no longer re-enters
    TTerminalModes Modes;              // what the terminal reported before the start
    std::atomic<bool> Band{false};     // band mode: the normal screen, no alternate one
};
TOwner Owner;
std::atomic<TRestoreHook> AfterRestore{nullptr};

// When: TCSAFLUSH drops the input not yet read, TCSADRAIN keeps it.
void SetTermios(int Fd, const termios& Mode, int When = TCSAFLUSH) {
    while (::tcsetattr(Fd, When, &Mode) != 0 && errno == EINTR) {
    }
}

// Async-signal-safe.
void WriteModes(int Fd) {
    WriteAll(Fd, Owner.Band ? TTerminalModes::BandModes() : TTerminalModes::ScreenModes());
    if (!Owner.NoMouse) WriteAll(Fd, TTerminalModes::MouseOn());
    WriteAll(Fd, TTerminalModes::KeyModes());
}

// Async-signal-safe; does nothing unless the terminal is in our modes.
void LeaveModes() {
    if (!Owner.InModes.exchange(false)) return;
    int SavedErrno = errno;
    int Fd = Owner.Tty;
    char Exit[TTerminalModes::ExitCapacity];
    WriteAll(Fd, std::string_view(Exit, Owner.Modes.Exit(Exit, Owner.Pushed)));
    SetTermios(Fd, Owner.Saved);
    errno = SavedErrno;
}

// Async-signal-safe: back into raw mode and the modes after a stop, keeping what was typed
// ahead meanwhile.
void ReenterModes() {
    int Fd = Owner.Tty;
    if (Fd < 0 || Owner.Ended || Owner.InModes.exchange(true)) return;
    int SavedErrno = errno;
    SetTermios(Fd, Owner.Raw, TCSADRAIN);
    WriteModes(Fd);
    if (Owner.Pushed) WriteAll(Fd, KeyboardPush);
    errno = SavedErrno;
}

void WakeLoop() {
    int SavedErrno = errno;
    char Byte = 0;
    [[maybe_unused]] ssize_t Ignored = ::write(Owner.Wake, &Byte, 1);  // a full pipe is awake
    errno = SavedErrno;
}

// Async-signal-safe: the restore of a way out that does not come back.
void LeaveForGood() {
    Owner.Ended = true;
    LeaveModes();
    if (TRestoreHook Hook = AfterRestore) Hook();
}

struct TSignalUse {
    int Signal;
    void (*Handler)(int, siginfo_t*, void*);
};

void OnFatalSignal(int Signal, siginfo_t* Info, void* Context);
void OnStop(int Signal, siginfo_t* Info, void* Context);
void OnContinue(int Signal, siginfo_t* Info, void* Context);
void OnResize(int Signal, siginfo_t* Info, void* Context);

// The termination and crash signals restore the terminal and hand on; stop, continue and
// resize do their part and hand on.
constexpr TSignalUse SignalUses[] = {
    {SIGINT, OnFatalSignal},  {SIGTERM, OnFatalSignal}, {SIGHUP, OnFatalSignal},
    {SIGQUIT, OnFatalSignal}, {SIGABRT, OnFatalSignal}, {SIGSEGV, OnFatalSignal},
    {SIGBUS, OnFatalSignal},  {SIGFPE, OnFatalSignal},  {SIGILL, OnFatalSignal},
    {SIGPIPE, OnFatalSignal}, {SIGTSTP, OnStop},        {SIGCONT, OnContinue},
    {SIGWINCH, OnResize},
};

// What was in force before Start, handed on to by the handlers and put back by Shutdown.
// Written before the handlers are installed, read by them.
struct sigaction PreviousActions[std::size(SignalUses)];
stack_t PreviousAltStack;
alignas(16) char AltStack[64 * 1024];
std::terminate_handler PreviousTerminate = nullptr;

const struct sigaction& PreviousAction(int Signal) {
    size_t Slot = 0;
    while (SignalUses[Slot].Signal != Signal) ++Slot;
    return PreviousActions[Slot];
}

// Async-signal-safe: calls the handler that was installed before for Signal, if it was a
// function; false for the default action.
bool HandOn(int Signal, siginfo_t* Info, void* Context) {
    const struct sigaction& Previous = PreviousAction(Signal);
    if (Previous.sa_flags & SA_SIGINFO) {
        Previous.sa_sigaction(Signal, Info, Context);
        return true;
    }
    if (Previous.sa_handler == SIG_DFL || Previous.sa_handler == SIG_IGN) return false;
    Previous.sa_handler(Signal);
    return true;
}

// Termination and crash signals: the restore, then the handler from before, or else the
// default action once more (the handler runs with the signal unblocked, so it comes at once).
void OnFatalSignal(int Signal, siginfo_t* Info, void* Context) {
    LeaveForGood();
    if (HandOn(Signal, Info, Context)) return;
    ::signal(Signal, SIG_DFL);
    ::raise(Signal);
}

void OnStop(int Signal, siginfo_t* Info, void* Context) {
    LeaveModes();
    if (!HandOn(Signal, Info, Context)) ::raise(SIGSTOP);
}

void OnContinue(int Signal, siginfo_t* Info, void* Context) {
    ReenterModes();
    Owner.Resumed = true;
    WakeLoop();
    HandOn(Signal, Info, Context);
}

void OnResize(int Signal, siginfo_t* Info, void* Context) {
    Owner.Resized = true;
    WakeLoop();
    HandOn(Signal, Info, Context);
}

// An uncaught exception in any thread: the restore, then the handler from before, which ends
// the program (the standard one prints the exception, now on the restored screen, and aborts).
void OnTerminate() {
    LeaveForGood();
    PreviousTerminate();
}

// On their own stack, so that a stack overflow is caught too, and unblocked, so that the
// default action raised again from inside comes at once.
void InstallHandlers() {
    stack_t Stack{};
    Stack.ss_sp = AltStack;
    Stack.ss_size = sizeof(AltStack);
    ::sigaltstack(&Stack, &PreviousAltStack);
    for (size_t Slot = 0; Slot < std::size(SignalUses); ++Slot) {
        const TSignalUse& Use = SignalUses[Slot];
        struct sigaction Action {};
        Action.sa_sigaction = Use.Handler;
        Action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK | SA_RESTART;
        sigemptyset(&Action.sa_mask);
        ::sigaction(Use.Signal, nullptr, &PreviousActions[Slot]);
        // A signal the program was started to ignore, or ignores, stays ignored.
        if (PreviousActions[Slot].sa_handler != SIG_IGN) ::sigaction(Use.Signal, &Action, nullptr);
    }
    PreviousTerminate = std::set_terminate(OnTerminate);
}

// Puts back what was there before, where the handler is still this driver's own: one that the
// program installed meanwhile stays.
void RestoreHandlers() {
    if (std::get_terminate() == OnTerminate) std::set_terminate(PreviousTerminate);
    for (size_t Slot = 0; Slot < std::size(SignalUses); ++Slot) {
        struct sigaction Current {};
        ::sigaction(SignalUses[Slot].Signal, nullptr, &Current);
        if ((Current.sa_flags & SA_SIGINFO) && Current.sa_sigaction == SignalUses[Slot].Handler)
            ::sigaction(SignalUses[Slot].Signal, &PreviousActions[Slot], nullptr);
    }
    ::sigaltstack(&PreviousAltStack, nullptr);
}

std::string TerminalTypeProblem() {
    const char* Type = std::getenv("TERM");
    if (Type == nullptr || *Type == '\0') return "TERM is not set: cannot drive the terminal";
    if (std::strcmp(Type, "dumb") == 0) return "the terminal type \"dumb\" cannot be driven";
    return {};
}

// COLORTERM says that the terminal takes 24-bit colours.
bool SaysTrueColour() {
    const char* Colours = std::getenv("COLORTERM");
    return Colours != nullptr &&
           (std::strcmp(Colours, "truecolor") == 0 || std::strcmp(Colours, "24bit") == 0);
}

// TERM names a terminal of 256 colours (xterm-256color, screen-256color, tmux-256color ...).
bool Has256Colours() {
    const char* Type = std::getenv("TERM");
    return Type != nullptr && std::strstr(Type, "256col") != nullptr;
}

TScreenWriter::TOptions WriterOptions(bool LinuxConsole, bool TrueColour, bool BackgroundErase) {
    return {.BrightBackgrounds = !LinuxConsole,
            .BackgroundErase = BackgroundErase,
            .Console = LinuxConsole,
            .TrueColour = TrueColour,
            .Palette256 = Has256Colours()};
}

bool IsLinuxConsole(int Fd) {
    const char* Type = std::getenv("TERM");
    char Request = LinuxShiftStateRequest;
    return (Type != nullptr && std::strcmp(Type, "linux") == 0) ||
           ::ioctl(Fd, TIOCLINUX, &Request) == 0;
}

// TERM is GNU screen's (or of whatever else calls itself "screen"): it erases in the default
// colours, not in the current background colour, and shows the text of a DCS string.
bool CallsItselfScreen() {
    const char* Type = std::getenv("TERM");
    return Type != nullptr && std::strncmp(Type, "screen", 6) == 0;
}

// The kernel's shift state as key modifiers (Linux console only; 0 elsewhere).
uint8_t ConsoleModifiers(int Fd) {
    char State = LinuxShiftStateRequest;
    if (::ioctl(Fd, TIOCLINUX, &State) != 0) return 0;
    uint8_t Modifiers = 0;
    if (State & 0x01) Modifiers |= kbShift;
    if (State & 0x04) Modifiers |= kbCtrlShift;
    if (State & 0x08) Modifiers |= kbAltShift;
    return Modifiers;
}

bool IsSpaceKey(const TKeyRecord& Key) {
    return Key.KeyCode >> 8 == ScanSpace || Key.KeyCode == kbAltSpace;
}

bool ReadWindowSize(int Fd, int& Cols, int& Rows) {
    winsize Size{};
    if (::ioctl(Fd, TIOCGWINSZ, &Size) != 0 || Size.ws_col == 0 || Size.ws_row == 0) return false;
    Cols = Size.ws_col;
    Rows = Size.ws_row;
    return true;
}

// The cursor to the first column of the 0-based row.
std::string RowHome(int Row) {
    return "\x1b[" + std::to_string(Row + 1) + "H";
}

std::string WithReason(std::string_view What, int Error) {
    return std::string(What) + ": " + std::strerror(Error);
}

// What the terminal tells about itself before it is touched.
struct TTerminalFacts {
    int Cols = 0;
    int Rows = 0;
    termios Saved{};
};

// Reads the facts of a terminal; returns why it cannot be driven, or nothing.
std::string Examine(int Fd, TTerminalFacts& Facts) {
    if (!::isatty(Fd)) return "/dev/tty is not a terminal";
    if (std::string Problem = TerminalTypeProblem(); !Problem.empty()) return Problem;
    if (!ReadWindowSize(Fd, Facts.Cols, Facts.Rows)) return "the terminal's size is unknown";
    if (::tcgetattr(Fd, &Facts.Saved) != 0)
        return WithReason("cannot read the terminal's settings", errno);
    return {};
}

}  // namespace

void SetAfterRestoreHook(TRestoreHook Hook) {
    AfterRestore = Hook;
}

void RestoreTerminal() {
    LeaveForGood();
}

std::unique_ptr<TTerminalDriver> TTerminalDriver::Open(std::string& Error, TOptions Options) {
    if (Owner.Tty >= 0) {
        Error = "the terminal is already in use";
        return nullptr;
    }
    TFileDescriptor Tty(::open("/dev/tty", O_RDWR | O_CLOEXEC));
    if (!Tty.Valid()) {
        Error = WithReason("cannot open the terminal /dev/tty", errno);
        return nullptr;
    }
    TTerminalFacts Facts;
    if (Error = Examine(Tty.Get(), Facts); !Error.empty()) return nullptr;
    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Error = WithReason("cannot create a pipe", errno);
        return nullptr;
    }
    bool Console = IsLinuxConsole(Tty.Get());
    std::unique_ptr<TTerminalDriver> Driver(
        new TTerminalDriver(std::move(Tty), TFileDescriptor(Pipe[0]), TFileDescriptor(Pipe[1]),
                            Facts.Cols, Facts.Rows, Console, Options));
    Driver->Start(Facts.Saved);
    return Driver;
}

TTerminalDriver::TTerminalDriver(TFileDescriptor ATty, TFileDescriptor AWakeRead,
                                 TFileDescriptor AWakeWrite, int ACols, int ARows,
                                 bool ALinuxConsole, TOptions AOptions)
    : Tty(std::move(ATty)),
      WakeRead(std::move(AWakeRead)),
      WakeWrite(std::move(AWakeWrite)),
      Cols(ACols),
      RowCount(ARows),
      LinuxConsole(ALinuxConsole),
      Options(AOptions),
      Writer(WriterOptions(ALinuxConsole, SaysTrueColour(), !CallsItselfScreen())) {}

TTerminalDriver::~TTerminalDriver() {
    Shutdown();
}

void TTerminalDriver::Flush(const std::vector<TScreenCell>& Cells, int CursorX, int CursorY,
                            bool CursorVisible, bool Insert) {
    // Once a signal has restored the terminal for good and its handler from before let the
    // program go on, nothing more is drawn on it.
    if (!Active || !Owner.InModes || Cells.size() != size_t(Cols) * size_t(Rows())) return;
    // After a resize nothing is drawn until the band has moved: the terminal may have moved
    // its rows. The size is read too, for the moment before the signal comes.
    const bool Band = Options.BandRows > 0;
    if (Band && (Owner.Resized || !SizeIsCurrent())) return;
    if (FullRepaint) {
        Shown.clear();
        Writer.Invalidate();
        FullRepaint = false;
    }
    Output.clear();
    Writer.SetTopRow(BandTop());
    Writer.Render(Shown, Cells, Cols, Rows(), Output);
    if (Band) {
        Parked = ParkRow();
        Writer.ParkCursor(0, Parked - BandTop(), Output);
    } else {
        Writer.PlaceCursor(CursorX, CursorY, CursorVisible, Insert, Output);
    }
    WriteAll(Tty.Get(), Output);
    Shown = Cells;
}

bool TTerminalDriver::Poll(TInputRecord& Out, int TimeoutMs) {
    if (!Active) return false;
    const uint64_t Deadline = TimeoutMs < 0 ? UINT64_MAX : NowMs() + uint64_t(TimeoutMs);
    bool Waited = false;
    for (;;) {
        if (TakeQueued(Out)) return true;
        uint64_t Now = NowMs();
        uint64_t HeldUntil = LastInputMs + EscapeTimeoutMs;
        if (Decoder.Pending() && Now >= HeldUntil) {
            // Only quiet input ends a held sequence: its rest may have come while the program
            // was busy, and waits to be read.
            if (InputWaiting()) {
                ReadInput();
                continue;
            }
            Decoder.Timeout(Decoded);
            LastInputMs = Now;
            QueueDecoded();
            continue;
        }
        if (Waited && Now >= Deadline) return false;
        uint64_t WakeAt = Decoder.Pending() ? std::min(Deadline, HeldUntil) : Deadline;
        Wait(WakeAt == UINT64_MAX ? -1 : int(std::max(WakeAt, Now) - Now));
        Waited = true;
    }
}

uint64_t TTerminalDriver::NowMs() {
    timespec Now{};
    ::clock_gettime(CLOCK_MONOTONIC, &Now);
    return uint64_t(Now.tv_sec) * 1000 + uint64_t(Now.tv_nsec) / 1'000'000;
}

void TTerminalDriver::Shutdown() {
    if (!Active) return;
    AwaitAnswers();
    Active = false;
    // The handlers stay until the terminal is back and the after-restore work is done, so a
    // signal meanwhile still restores, and loses nothing.
    LeaveForGood();
    if (Options.Handlers) RestoreHandlers();
    Owner.Wake = -1;
    Owner.Tty = -1;
    Owner.Pushed = false;
    Owner.NoMouse = false;
}

void TTerminalDriver::Start(const termios& Saved) {
    Owner.Saved = Saved;
    Owner.Raw = Saved;
    ::cfmakeraw(&Owner.Raw);
    Owner.Raw.c_cc[VMIN] = 1;
    Owner.Raw.c_cc[VTIME] = 0;
    Owner.Tty = Tty.Get();
    Owner.Wake = WakeWrite.Get();
    Owner.Resized = false;
    Owner.Resumed = false;
    Owner.Ended = false;
    Owner.Modes.Forget();
    Owner.Modes.SetBand(-1, -1);
    Owner.Band = Options.BandRows > 0;
    StartMs = NowMs();
    if (Options.Handlers) InstallHandlers();
    [[maybe_unused]] static const bool AtExit = std::atexit(LeaveModes) == 0;
    Active = true;
    Owner.InModes = true;
    SetTermios(Tty.Get(), Owner.Raw);
    // The Linux console would show the questions' final bytes as text: it is not asked.
    std::string Start(LinuxConsole ? "" : TTerminalModes::Queries(!CallsItselfScreen()));
    const bool Band = Options.BandRows > 0;
    if (Band) Start += PlaceBand();
    for (std::string_view Part :
         {Band ? TTerminalModes::BandModes() : TTerminalModes::ScreenModes(),
          TTerminalModes::MouseOn(), TTerminalModes::KeyModes(), KeyboardQuery}) {
        Start += Part;
    }
    WriteAll(Tty.Get(), Start);
    // The device attributes asked for after the question come after its answer.
    if (Band) FindAnchor(true);
}

std::string TTerminalDriver::PlaceBand() {
    const int Height = BandHeight();
    std::string Out = "\r";
    if (Height > 1) {
        Out.append(size_t(Height - 1), '\n');
        Out.append("\x1b[").append(std::to_string(Height - 1)).append("A");
    }
    Out.append(
        "\x1b"
        "7");
    AnchorKnown = false;
    if (CursorAnswers) {
        Out.append(CursorQuery);
        Decoder.ExpectCursorReport();
        AnchorReport = Decoder.CursorReports() + 1;
    }
    Owner.Modes.SetBand(BandTop(), -1);
    return Out;
}

void TTerminalDriver::FindAnchor(bool OrAttributes) {
    if (!CursorAnswers) return;
    CursorAnswers = AwaitCursorReport(AnchorReport, OrAttributes);
    AnchorKnown = CursorAnswers;
    if (!AnchorKnown) return;
    Anchor = std::clamp(Decoder.ReportedRow() - 1, 0, BandTop());
    Parked = Anchor;
    Owner.Modes.SetBand(BandTop(), Anchor);
}

bool TTerminalDriver::AwaitCursorReport(int Count, bool OrAttributes) {
    const uint64_t Until = NowMs() + CursorReportWaitMs;
    while (Decoder.CursorReports() < Count) {
        const uint64_t Now = NowMs();
        if ((OrAttributes && Decoder.AttributesAnswered()) || Now >= Until) return false;
        pollfd Watched{Tty.Get(), POLLIN, 0};
        if (::poll(&Watched, 1, int(Until - Now)) == 1) ReadInput();
    }
    return true;
}

bool TTerminalDriver::AskCursorRow(int& Row) {
    if (!CursorAnswers) return false;
    const int Count = Decoder.CursorReports() + 1;
    Decoder.ExpectCursorReport();
    WriteAll(Tty.Get(), CursorQuery);
    CursorAnswers = AwaitCursorReport(Count, false);
    if (CursorAnswers) Row = std::clamp(Decoder.ReportedRow() - 1, 0, RowCount - 1);
    return CursorAnswers;
}

bool TTerminalDriver::TakeQueued(TInputRecord& Out) {
    if (Queued.empty()) return false;
    Out = Queued.front();
    Queued.pop_front();
    return true;
}

// Sleeps in poll until input, a signal or the timeout (-1: none), then takes what came.
void TTerminalDriver::Wait(int TimeoutMs) {
    if (!Options.Handlers && (TimeoutMs < 0 || TimeoutMs > SizeCheckMs)) TimeoutMs = SizeCheckMs;
    pollfd Watched[2] = {{Tty.Get(), POLLIN, 0}, {WakeRead.Get(), POLLIN, 0}};
    int Ready = ::poll(Watched, 2, TimeoutMs);
    if (Ready < 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "cannot wait for the terminal");
        return;  // the handler's flags are taken when the pipe wakes the next wait
    }
    if (!Options.Handlers && UpdateSize()) Owner.Resized = true;
    if (Watched[1].revents != 0 || Owner.Resized) DrainWakeups();
    if (Watched[0].revents != 0) ReadInput();
}

bool TTerminalDriver::InputWaiting() {
    pollfd Watched{Tty.Get(), POLLIN, 0};
    return ::poll(&Watched, 1, 0) == 1;
}

void TTerminalDriver::DrainWakeups() {
    char Bytes[64];
    while (::read(WakeRead.Get(), Bytes, sizeof(Bytes)) > 0) {
    }
    bool Resized = Owner.Resized.exchange(false);
    bool Resumed = Owner.Resumed.exchange(false);
    if (!Resized && !Resumed) return;
    // After a stop the shell has the cursor: the band is placed anew below its line.
    Resized = UpdateSize(!Resumed) || Resized;
    if (Resumed && Options.BandRows > 0 && Owner.InModes) {
        WriteAll(Tty.Get(), PlaceBand());
        FindAnchor(false);
    }
    FullRepaint = true;
    using enum TInputRecord::Kind;
    Queued.push_back(TInputRecord{Resized ? Resize : Redraw});
}

void TTerminalDriver::ReadInput() {
    char Bytes[ReadChunk];
    ssize_t Count = ::read(Tty.Get(), Bytes, sizeof(Bytes));
    if (Count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (Count <= 0) throw std::runtime_error("the terminal has gone away");
    LastInputMs = NowMs();
    Decoder.Feed(std::string_view(Bytes, size_t(Count)), Decoded);
    Owner.Modes.Take(Decoder);
    QueueDecoded();
    if (!Owner.Pushed && Decoder.KittyReported()) RequestAllKeysAsEscapes();
    if (!Owner.NoMouse && Decoder.TerminalType() == GnuScreenType) AdaptToGnuScreen();
}

void TTerminalDriver::QueueDecoded() {
    for (TInputRecord& Record : Decoded) {
        if (LinuxConsole && Record.What == TInputRecord::Kind::Key && IsSpaceKey(Record.Key))
            Record.Key.Shift |= ConsoleModifiers(Tty.Get());
        Queued.push_back(Record);
    }
    Decoded.clear();
}

void TTerminalDriver::RequestAllKeysAsEscapes() {
    Owner.Pushed = true;  // set first: a pop without a push is harmless, the reverse is not
    WriteAll(Tty.Get(), KeyboardPush);
}

// Reads input until the terminal has answered the questions of the start, or for as long as
// they may take; what it reads is kept for nothing but the answers.
void TTerminalDriver::AwaitAnswers() {
    while (!Decoder.AttributesAnswered()) {
        const uint64_t Now = NowMs();
        if (Now >= StartMs + AnswerWaitMs) return;
        pollfd Watched{Tty.Get(), POLLIN, 0};
        if (::poll(&Watched, 1, int(StartMs + AnswerWaitMs - Now)) != 1) continue;
        char Bytes[ReadChunk];
        const ssize_t Count = ::read(Tty.Get(), Bytes, sizeof(Bytes));
        if (Count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (Count <= 0) return;
        Decoder.Feed(std::string_view(Bytes, size_t(Count)), Decoded);
        Decoded.clear();
        Owner.Modes.Take(Decoder);
    }
}

void TTerminalDriver::AdaptToGnuScreen() {
    ParkOnAnchor = true;
    Owner.NoMouse = true;
    WriteAll(Tty.Get(), TTerminalModes::MouseOff());
    Writer = TScreenWriter(WriterOptions(LinuxConsole, false, false));
    FullRepaint = true;
}

bool TTerminalDriver::UpdateSize(bool MoveTheBand) {
    const int OldRows = RowCount;
    const int OldTop = BandTop();
    if (!TakeNewSize()) return false;
    if (MoveTheBand && Options.BandRows > 0 && Owner.InModes) MoveBand(OldRows, OldTop);
    return true;
}

void TTerminalDriver::MoveBand(int OldRows, int OldTop) {
    // The terminal has moved the resting cursor with its line as it grew, shrank or wrapped
    // its lines anew, and the anchor as far; all below the anchor is the band's. A terminal
    // that does not tell is taken to keep the rows at the bottom in place, the old band with
    // them.
    int From = std::max(std::min(OldRows, RowCount) - (OldRows - OldTop), 0);
    int Row = Parked;
    AnchorKnown = AnchorKnown && AskCursorRow(Row);
    // Resized again meanwhile: asked again, so that nothing is written for an old size.
    while (AnchorKnown && TakeNewSize()) AnchorKnown = AskCursorRow(Row);
    const int Top = BandTop();
    std::string Out = "\x1b[0m";
    if (AnchorKnown) {
        Anchor += Row - Parked;
        // The shell's lines stay above the band: where they would be under it, they scroll up.
        if (const int Up = Anchor - Top; Up > 0) {
            Out.append(RowHome(RowCount - 1)).append(size_t(Up), '\n');
            Anchor = Top;
        }
        From = std::max(Anchor, 0);
    }
    Parked = ParkRow();
    char Clear[TTerminalModes::ClearCapacity];
    Out.append(Clear, TTerminalModes::ClearFrom(From, Clear)).append(RowHome(Parked));
    Owner.Modes.SetBand(Top, AnchorKnown ? std::max(Anchor, 0) : -1);
    WriteAll(Tty.Get(), Out);
}

bool TTerminalDriver::TakeNewSize() {
    int NewCols = Cols;
    int NewRows = RowCount;
    if (!ReadWindowSize(Tty.Get(), NewCols, NewRows) || (NewCols == Cols && NewRows == RowCount))
        return false;
    Cols = NewCols;
    RowCount = NewRows;
    return true;
}

bool TTerminalDriver::SizeIsCurrent() const {
    int NowCols = Cols;
    int NowRows = RowCount;
    return !ReadWindowSize(Tty.Get(), NowCols, NowRows) || (NowCols == Cols && NowRows == RowCount);
}

int TTerminalDriver::ParkRow() const {
    return AnchorKnown && ParkOnAnchor ? Anchor : BandTop();
}

int TTerminalDriver::BandTop() const {
    return Options.BandRows > 0 ? RowCount - BandHeight() : 0;
}

int TTerminalDriver::BandHeight() const {
    const int Wanted = Options.BandPercent ? RowCount * Options.BandRows / 100 : Options.BandRows;
    return std::clamp(Wanted, 1, std::max(RowCount, 1));
}

}  // namespace tui
