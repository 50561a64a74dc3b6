// The console text output: stream or screen mode, the cell painter, the program's console.
#include "platform/console_output.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

#include "platform/cp437.h"
#include "platform/file_descriptor.h"

namespace tui {

namespace {

constexpr TScreenCell Blank{' ', 0x07};

// Writes Bytes to Fd; a reader that went away (EPIPE) does not end the program with SIGPIPE.
void WriteQuietly(int Fd, std::string_view Bytes) {
    sigset_t Pipe, Previous;
    ::sigemptyset(&Pipe);
    ::sigaddset(&Pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &Pipe, &Previous);
    if (!WriteAll(Fd, Bytes) && errno == EPIPE && !::sigismember(&Previous, SIGPIPE)) {
        const timespec NoWait{};
        ::sigtimedwait(&Pipe, nullptr, &NoWait);  // the SIGPIPE this write raised
    }
    ::pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
}

// The program's own console; built before main, so it is destroyed after the exit handlers
// that main's callees register (the terminal's restore among them).
TConsoleOutput Standard(STDOUT_FILENO);
TConsoleOutput* Installed = nullptr;

}  // namespace

void TConsolePainter::Write(const TCellGrid& Grid, std::string_view Cp437Text) {
    if (Grid.Cols <= 0 || Grid.Rows <= 0) return;
    X = std::clamp(X, 0, Grid.Cols);
    Y = std::clamp(Y, 0, Grid.Rows - 1);
    for (char Code : Cp437Text) {
        if (X == Grid.Cols) LineEnd(Grid);
        Grid.Cells[size_t(Y) * Grid.Cols + X] = {static_cast<uint8_t>(Code), Blank.Attr};
        ++X;
    }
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

void TConsoleOutput::WriteLine(std::string_view Cp437Text) {
    std::string Line = Cp437ToUtf8(Cp437Text);
    Line += '\n';
    if (Mode() == TMode::Stream) {
        WriteQuietly(Fd, Line);
        return;
    }
    Kept += Line;
    if (!Screen) return;
    const TCellGrid Grid = Screen->Cells();
    Painter.Write(Grid, Cp437Text);
    Painter.LineEnd(Grid);
}

void TConsoleOutput::Flush() {
    if (Mode() == TMode::Screen && Screen) Screen->Show();
}

void TConsoleOutput::WriteKept() {
    if (Kept.empty()) return;
    WriteQuietly(Fd, Kept);
    Kept.clear();
}

TConsoleOutput::TMode TConsoleOutput::Mode() {
    if (!ModeKnown) {
        FoundMode = ModeOf(Fd);
        ModeKnown = true;
    }
    return FoundMode;
}

TConsoleOutput& Console() {
    return Installed != nullptr ? *Installed : Standard;
}

TScopedConsoleOutput::TScopedConsoleOutput(TConsoleOutput& Fake)
    : Previous(std::exchange(Installed, &Fake)) {}

TScopedConsoleOutput::~TScopedConsoleOutput() {
    Installed = Previous;
}

}  // namespace tui
