// The console text output: stream or screen mode, the cell painter, the program's console.
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <picklist/platform/system/internal/console_output.h>
#include <picklist/platform/system/internal/file_descriptor.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

const TScreenCell Blank;

sigset_t PipeSignal() {
    sigset_t Set;
    ::sigemptyset(&Set);
    ::sigaddset(&Set, SIGPIPE);
    return Set;
}

// Every signal but the faults of an instruction, which must reach their handler at once.
sigset_t OutsideSignals() {
    sigset_t Set;
    ::sigfillset(&Set);
    for (int Fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) ::sigdelset(&Set, Fault);
    return Set;
}

// Blocks Signals for its lifetime (the program runs one thread).
class TSignalsBlocked {
public:
    explicit TSignalsBlocked(const sigset_t& Signals) {
        ::pthread_sigmask(SIG_BLOCK, &Signals, &Previous);
    }
    ~TSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &Previous, nullptr); }
    TSignalsBlocked(const TSignalsBlocked&) = delete;
    TSignalsBlocked& operator=(const TSignalsBlocked&) = delete;

    // Drops the SIGPIPE that a write raised while it was blocked here, not before.
    void DropPipe() {
        if (::sigismember(&Previous, SIGPIPE)) return;
        const sigset_t Pipe = PipeSignal();
        const timespec NoWait{};
        ::sigtimedwait(&Pipe, nullptr, &NoWait);
    }

private:
    sigset_t Previous;
};

// The program's own console; built before main, so it is destroyed after the exit handlers
// that main's callees register (the terminal's restore among them).
TConsoleOutput Standard(STDOUT_FILENO);
std::atomic<TConsoleOutput*> Installed{nullptr};

}  // namespace

void TConsolePainter::Write(const TCellGrid& Grid, std::string_view Text) {
    if (Grid.Cols <= 0 || Grid.Rows <= 0) return;
    X = std::clamp(X, 0, Grid.Cols);
    Y = std::clamp(Y, 0, Grid.Rows - 1);
    ForEachGrapheme(Text, [&](std::string_view Cluster, const TGrapheme& G) {
        if (G.Width == 0) return;
        const int W = std::min<int>(G.Width, Grid.Cols);
        if (X + W > Grid.Cols) LineEnd(Grid);
        TScreenCell* Cell = &Grid.Cells[size_t(Y) * Grid.Cols + X];
        Cell->SetCluster(Cluster, uint8_t(W), G.Complex);
        Cell->Attr = Blank.Attr;
        if (W == 2) Cell[1].SetTail(Blank.Attr);
        X += W;
    });
}

void TConsolePainter::LineEnd(const TCellGrid& Grid) {
    if (Grid.Cols <= 0 || Grid.Rows <= 0) return;
    X = 0;
    Y = std::clamp(Y + 1, 0, Grid.Rows);
    if (Y == Grid.Rows) {
        ScrollUp(Grid);
        Y = Grid.Rows - 1;
    }
}

void TConsolePainter::ScrollUp(const TCellGrid& Grid) {
    auto Cells = Grid.Cells.subspan(0, size_t(Grid.Cols) * Grid.Rows);
    std::copy(Cells.begin() + Grid.Cols, Cells.end(), Cells.begin());
    std::fill(Cells.end() - Grid.Cols, Cells.end(), Blank);
}

TConsoleOutput::TMode TConsoleOutput::ModeOf(int Fd) {
    // Only the controlling terminal tells its session to a process of that session.
    pid_t Session = 0;
    const bool Controlling =
        ::isatty(Fd) && ::ioctl(Fd, TIOCGSID, &Session) == 0 && Session == ::getsid(0);
    return Controlling ? TMode::Screen : TMode::Stream;
}

TConsoleOutput::TConsoleOutput(int AFd) : Fd(AFd), ModeKnown(false), FoundMode(TMode::Stream) {}

TConsoleOutput::TConsoleOutput(int AFd, TMode AMode) : Fd(AFd), ModeKnown(true), FoundMode(AMode) {}

TConsoleOutput::~TConsoleOutput() {
    WriteKept();
}

void TConsoleOutput::WriteLine(std::string_view Text) {
    std::string Line = DisplayText(Text);
    Line += '\n';
    if (Mode() == TMode::Stream) {
        TSignalsBlocked Blocked(PipeSignal());
        if (!Send(Line)) Blocked.DropPipe();
        return;
    }
    {
        TSignalsBlocked Blocked(OutsideSignals());
        Kept += Line;
    }
    if (!Screen) return;
    const TCellGrid Grid = Screen->Cells();
    Painter.Write(Grid, Text);
    Painter.LineEnd(Grid);
}

void TConsoleOutput::Flush() {
    if (Mode() == TMode::Screen && Screen) Screen->Show();
}

void TConsoleOutput::WriteKept() {
    if (Kept.empty()) return;
    // Blocked for the whole write, so that a signal meanwhile does not write the lines again.
    TSignalsBlocked Blocked(OutsideSignals());
    if (!Finished && !Send(Kept)) Blocked.DropPipe();
    Kept.clear();
}

void TConsoleOutput::Finish() {
    if (Finished.exchange(true)) return;
    const int SavedErrno = errno;
    if (!ReaderGone && !WriteAll(Fd, Kept) && errno != EPIPE) NoteFailure(errno);
    errno = SavedErrno;
}

bool TConsoleOutput::Send(std::string_view Bytes) {
    if (ReaderGone || WriteAll(Fd, Bytes)) return true;
    if (errno != EPIPE) {
        NoteFailure(errno);
        return true;
    }
    ReaderGone = true;
    return false;
}

void TConsoleOutput::NoteFailure(int Error) {
    int None = 0;
    Failure.compare_exchange_strong(None, Error);
}

TConsoleOutput::TMode TConsoleOutput::Mode() {
    if (!ModeKnown) {
        FoundMode = ModeOf(Fd);
        ModeKnown = true;
    }
    return FoundMode;
}

TConsoleOutput& Console() {
    TConsoleOutput* Fake = Installed;
    return Fake != nullptr ? *Fake : Standard;
}

void FinishConsole() {
    Console().Finish();
}

TScopedConsoleOutput::TScopedConsoleOutput(TConsoleOutput& Fake)
    : Previous(Installed.exchange(&Fake)) {}

TScopedConsoleOutput::~TScopedConsoleOutput() {
    Installed = Previous;
}

}  // namespace tui
