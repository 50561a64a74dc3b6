// TProgressLine: the clock, /dev/tty opened on demand, the line written over itself.
#include "picker/progress_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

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

}  // namespace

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
        // Kept, so that a failed open is not tried again at each tick.
        NoTty = !Tty.Valid();
        if (NoTty) return;
    }
    char Line[80];
    // At most 66 characters, even with a 20-digit count, so N stays within Line.
    const int N = std::snprintf(Line, sizeof(Line),
                                "%spicklist: reading standard input... %zu items", Erase, Items);
    WriteAll(Tty.Get(), std::string_view(Line, size_t(N)));
    Shown = true;
}

void TProgressLine::Finish() {
    if (!Shown) return;
    WriteAll(Tty.Get(), Erase);
    Shown = false;
}

}  // namespace tui::picker
