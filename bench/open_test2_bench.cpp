// Test2 on directories of many files: the time from F4 to the dialog's first frame against a
// plain single-threaded listing, then the Down keys and the idle passes with the dialog open.
//
// A TDemoApp runs on a headless driver in a temporary directory of 10 thousand, 100 thousand
// and 1 million files (TUI_BENCH_MAX_FILES caps the count). Prints per size, with the cores:
// - F4 to the first frame with the dialog as a ratio against the reference measured in the
//   same run (readdir, one stat per entry, a sort of the names), warm and, where this process
//   may drop the kernel's caches, cold; targets at 100 thousand files and more: at most 0.7
//   with 8 cores or more, 1.0 with 4, 1.3 with fewer; cold: none, but not worse than warm;
// - a Down key's time to its frame, and its ratio against the smallest directory (target: at
//   most 1.2);
// - the processor time of an idle pass, as a share of a core at the program's idle rate
//   (target: below 0.1 %).
//
// Usage: bench_open_test2_bench
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <picklist/platform/terminal/headless_driver.h>

#include "app/demo_app.h"
#include "bench/bench_files.h"

namespace tui {
namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr long Sizes[] = {10'000, 100'000, 1'000'000};
constexpr long RatioTargetFrom = 100'000;
constexpr double KeyTarget = 1.2;
constexpr double IdleTarget = 0.001;  // of a core
// The Test2 dialog, centred on the 80 x 25 screen, has its title on this row.
constexpr int DialogTitleRow = 3;
// Frames after which a run gives up waiting for the dialog.
constexpr int MaxFrames = 1000;
constexpr int DownKeys = 200;
constexpr int IdlePasses = 2000;

double Since(TClock::time_point Start) {
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

double ThreadCpuSeconds() {
    timespec Now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}

// Hands out F4 and notes the time; the first frame with the dialog's title ends the opening.
// With Measure set it then counts IdlePasses idle passes (the program's waits for input) and
// their processor time, then hands out DownKeys Down keys one at a time, timing each from
// its hand-out to the frame that follows it. Esc and Alt+X end the run.
class TBenchDriver : public THeadlessDriver {
public:
    explicit TBenchDriver(bool AMeasure) : Measure(AMeasure) { PushKey(kbF4); }

    bool Poll(TInputRecord& Out, int TimeoutMs) override {
        const bool Got = THeadlessDriver::Poll(Out, TimeoutMs);
        if (Got && Out.What == TInputRecord::Kind::Key && Out.Key.KeyCode == kbF4) {
            Start = TClock::now();
        }
        if (Got && Out.What == TInputRecord::Kind::Key && Out.Key.KeyCode == kbDown) {
            KeyStart = TClock::now();
        }
        if (!Got && TimeoutMs > 0 && Phase == TPhase::Idle && ++Passes == IdlePasses) {
            IdleCpu = ThreadCpuSeconds() - IdleCpu;
            Phase = TPhase::Keys;
            PushKey(kbDown);
        }
        return Got;
    }

    void Flush(const std::vector<TScreenCell>& Cells, int ACursorX, int ACursorY,
               bool ACursorVisible, bool AInsert) override {
        THeadlessDriver::Flush(Cells, ACursorX, ACursorY, ACursorVisible, AInsert);
        if (Phase == TPhase::Opening) {
            Seen = RowText(DialogTitleRow).find(" Test ") != std::string::npos;
            if (!Seen && FlushCount() < MaxFrames) return;
            Opened = Since(Start);
            if (Seen && Measure) {
                Phase = TPhase::Idle;
                IdleCpu = ThreadCpuSeconds();
                return;
            }
        } else if (Phase != TPhase::Keys || KeyStart == TClock::time_point()) {
            return;
        } else {
            KeySeconds += Since(KeyStart);
            KeyStart = {};
            if (++Keys < DownKeys) {
                PushKey(kbDown);
                return;
            }
        }
        Phase = TPhase::Done;
        PushKey(kbEsc);
        PushKey(kbAltX);
    }

    bool Seen = false;      // the opening ended on the dialog's frame
    double Opened = 0;      // seconds from F4 to that frame
    double IdleCpu = 0;     // processor seconds of IdlePasses idle passes
    double KeySeconds = 0;  // of DownKeys keys, each to its frame

private:
    enum class TPhase { Opening, Idle, Keys, Done };
    const bool Measure;
    TPhase Phase = TPhase::Opening;
    int Passes = 0;
    int Keys = 0;
    TClock::time_point Start;
    TClock::time_point KeyStart;
};

// One run of the program on the current directory; Seen false when the dialog never showed.
TBenchDriver RunProgram(bool Measure) {
    TBenchDriver Driver(Measure);
    {
        TDemoApp App({.Driver = &Driver});
        App.Run();
    }
    return Driver;
}

double ReferenceSeconds() {
    const auto Start = TClock::now();
    std::vector<std::string> Names = ReferenceListing();
    return Since(Start);
}

// Scattered names, a third without an extension.
std::string NameOf(long I) {
    char Name[40];
    std::snprintf(Name, sizeof(Name), "F%07lu_%ld%s",
                  static_cast<unsigned long>(I) * 2654435761u % 1'000'003, I,
                  I % 3 == 0 ? "" : ".TXT");
    return Name;
}

double RatioTarget(int Cores) {
    return Cores >= 8 ? 0.7 : Cores >= 4 ? 1.0 : 1.3;
}

struct TSizeResult {
    long Files = 0;
    double Reference = 1e30, Open = 1e30;  // warm, best of the rounds
    double ColdReference = 0, ColdOpen = 0;
    double Key = 0;   // seconds per Down key
    double Idle = 0;  // share of a core
};

// Every figure for the directory of Files files, the current directory.
bool MeasureSize(long Files, TSizeResult& R) {
    R.Files = Files;
    ReferenceSeconds();  // warm the directory caches
    const int Rounds = Files >= 1'000'000 ? 3 : 5;
    for (int Round = 0; Round < Rounds; ++Round) {  // interleaved, so drift hits both
        R.Reference = std::min(R.Reference, ReferenceSeconds());
        const TBenchDriver Run = RunProgram(false);
        if (!Run.Seen) return false;
        R.Open = std::min(R.Open, Run.Opened);
    }
    const TBenchDriver Measured = RunProgram(true);
    if (!Measured.Seen) return false;
    R.Key = Measured.KeySeconds / DownKeys;
    R.Idle = Measured.IdleCpu / IdlePasses * (1000.0 / IdleWakeMs);
    if (DropCaches()) {
        R.ColdReference = ReferenceSeconds();
        DropCaches();
        R.ColdOpen = RunProgram(false).Opened;
    }
    return true;
}

int Run() {
    std::string Pattern = (fs::temp_directory_path() / "open_test2_bench_XXXXXX").string();
    if (::mkdtemp(Pattern.data()) == nullptr) {
        std::perror("open_test2_bench");
        return 1;
    }
    TRemoveAtEnd Cleanup{Pattern};
    const long Cap = MaxFilesFromEnvironment();
    const int Cores = CoreCount();

#ifndef __OPTIMIZE__
    std::printf(
        "note: built without optimisation (use CMAKE_BUILD_TYPE=Release); the ratios "
        "mean little\n");
#endif
    std::printf("cores: %d; target F4 ratio from %ld files: at most %.1f\n", Cores, RatioTargetFrom,
                RatioTarget(Cores));
    std::printf("%10s %9s %9s %6s %7s %10s %9s %6s %8s %9s %8s\n", "files", "ref ms", "F4 ms",
                "ratio", "target", "cold ref", "cold F4", "ratio", "key us", "key ratio", "idle %");
    std::vector<TSizeResult> Results;
    bool AllMet = true;
    long Made = 0;
    for (long N : Sizes) {
        if (Cap > 0 && N > Cap) break;
        const auto Making = TClock::now();
        MakeEmptyFiles(Pattern, N - Made, [Made](long I) { return NameOf(Made + I); });
        Made = N;
        std::fprintf(stderr, "made %ld files in %.1f s\n", N, Since(Making));
        fs::current_path(Pattern);
        TSizeResult R;
        if (!MeasureSize(N, R)) {
            std::fprintf(stderr, "open_test2_bench: the Test2 dialog never showed\n");
            return 1;
        }
        fs::current_path(fs::temp_directory_path());
        Results.push_back(R);
        const double Ratio = R.Open / R.Reference;
        const bool Judged = N >= RatioTargetFrom;
        const bool Met = Ratio <= RatioTarget(Cores);
        const double KeyRatio = R.Key / Results.front().Key;
        AllMet = AllMet && (!Judged || Met) && KeyRatio <= KeyTarget && R.Idle < IdleTarget;
        char Cold[3][16] = {"-", "-", "-"};
        if (R.ColdReference > 0) {
            std::snprintf(Cold[0], sizeof Cold[0], "%.0f", R.ColdReference * 1e3);
            std::snprintf(Cold[1], sizeof Cold[1], "%.0f", R.ColdOpen * 1e3);
            std::snprintf(Cold[2], sizeof Cold[2], "%.2f", R.ColdOpen / R.ColdReference);
        }
        std::printf("%10ld %9.1f %9.1f %6.2f %7s %10s %9s %6s %8.1f %9.2f %8.4f\n", N,
                    R.Reference * 1e3, R.Open * 1e3, Ratio,
                    !Judged ? "-"
                    : Met   ? "met"
                            : "MISSED",
                    Cold[0], Cold[1], Cold[2], R.Key * 1e6, KeyRatio, R.Idle * 100);
        std::fflush(stdout);
    }
    if (Results.empty() || Results.front().ColdReference == 0) {
        std::printf("cold cache: not measured (dropping the kernel's caches needs root)\n");
    }
    std::printf("targets (F4 ratio, key ratio at most %.1f, idle below %.1f %%): %s\n", KeyTarget,
                IdleTarget * 100, AllMet ? "met" : "missed");
    return 0;
}

}  // namespace
}  // namespace tui

int main() {
    return tui::Run();
}
