// TProgressLine: the clock, /dev/tty opened on demand, the line written over itself and erased
// on every way out.
#include "picker/progress_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <iterator>

#include <picklist/platform/terminal/internal/terminal_driver.h>

namespace tui::picker {

namespace {

// Shows a running item count: Tick drops calls that come too early or too soon after the last
// line, then overwrites that line, and Finish wipes it. The clock is monotonic, so setting the
// system time cannot upset the intervals.
uint64_t NowMs() {
    timespec T{};
    ::clock_gettime(CLOCK_MONOTONIC, &T);
    return uint64_t(T.tv_sec) * 1000 + uint64_t(T.tv_nsec) / 1000000;
}

constexpr const char Erase[] = "\r\x1b[K";

// The ways out by signal that erase the line, and what was in force before.
constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction Previous[std::size(EndSignals)];
std::atomic<int> ShownOn{-1};  // the terminal descriptor while a line shows

void RestoreSignals() {
    for (size_t I = 0; I < std::size(EndSignals); ++I) {
        ::sigaction(EndSignals[I], &Previous[I], nullptr);
    }
}

// Async-signal-safe: erases the line while it shows; the terminal's restore on a fatal error
// (out of memory on any thread) runs it too, before the error's line is written.
void EraseShown() {
    const int Fd = ShownOn.exchange(-1);
    if (Fd >= 0) WriteAll(Fd, Erase);
}

// Async-signal-safe: erases the line, then the signal goes to the action there was before.
void OnEndSignal(int Signal) {
    EraseShown();
    RestoreSignals();
    ::raise(Signal);
}

void CatchSignals(int Fd) {
    ShownOn = Fd;
    SetAfterRestoreHook(EraseShown);
    struct sigaction Action {};
    Action.sa_handler = OnEndSignal;
    sigemptyset(&Action.sa_mask);
    for (size_t I = 0; I < std::size(EndSignals); ++I) {
        ::sigaction(EndSignals[I], &Action, &Previous[I]);
        // A signal the program was started to ignore stays ignored.
        if (Previous[I].sa_handler == SIG_IGN) ::sigaction(EndSignals[I], &Previous[I], nullptr);
    }
}

void ReleaseSignals() {
    ShownOn = -1;
    SetAfterRestoreHook(nullptr);
    RestoreSignals();
}

}  // namespace

std::string ProgressText(size_t Items) {
    return "picklist: reading standard input... " + std::to_string(Items) +
           (Items == 1 ? " item" : " items");
}

TProgressLine::TProgressLine() : StartMs(NowMs()) {}

TProgressLine::~TProgressLine() {
    Finish();
}

void TProgressLine::Tick(size_t Items) {
    const uint64_t Now = NowMs();
    if (NoTty || Now - StartMs < DelayMs || Now - LastMs < TickMs) return;
    LastMs = Now;
    if (!Tty.Valid()) {
        Tty.Reset(::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC));
        NoTty = !Tty.Valid();
        if (NoTty) return;
    }
    if (!Shown) CatchSignals(Tty.Get());
    Shown = true;
    WriteAll(Tty.Get(), Erase + ProgressText(Items));
}

void TProgressLine::Finish() {
    if (!Shown) return;
    ReleaseSignals();
    WriteAll(Tty.Get(), Erase);
    Shown = false;
}

}  // namespace tui::picker
