// Test2 of picklist-demo on a pseudo-terminal, on directories of many files: what a user waits
// for, against floors measured in the same run.
//
// - F4 to the last chunk of the dialog's first frame, against the parallel floor (readdir, one
//   fstatat per entry on a worker pool, a sort of the names) on the same cores: 1, 2, 4 and 8
//   cores where the CPU mask has them; targets at 100 thousand files and more: at most 1.2 on
//   8 cores, 1.3 on 4, 1.5 on 2;
// - a type-ahead letter to its frame at 10 thousand and at the largest size (target: at most
//   1.2 times the letter at 10 thousand);
// - Esc on the open dialog to the main screen's frame (target at 1 million files: 100 ms);
// - the peak memory that the opening adds, per file, against the names and a pointer each
//   (target at 1 million files: 150 bytes).
//
// The program and the floor are bound to the cores measured (sched_setaffinity, as taskset).
// The directories are made in the temporary folder (TMPDIR; a tmpfs keeps the disk out) and
// removed at the end; TUI_BENCH_MAX_FILES caps the sizes (10 thousand, 100 thousand, 1 million).
//
// Usage: bench_test2_pty_bench [picklist-demo]   (default: app/picklist-demo of this build)
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/pty_session.h"

namespace tui {
namespace {

namespace fs = std::filesystem;

constexpr long Sizes[] = {10'000, 100'000, 1'000'000};
constexpr long OpenTargetFrom = 100'000;
constexpr double LetterTarget = 1.2;
constexpr double CloseTarget = 0.100;  // seconds, at a million files
constexpr double BytesTarget = 150;    // per file, at a million files
constexpr long TargetFiles = 1'000'000;
constexpr int Letters = 20;  // pairs of type-ahead letters timed per size
// The marker of the Test2 dialog's frame, and the keys.
constexpr char DialogMarker[] = "Cancel";
// The desktop's pattern, drawn again where the dialog was.
constexpr char Background[] = "\u2591";
constexpr char F4[] = "\x1bOS";
constexpr char Esc[] = "\x1b";
constexpr char Backspace[] = "\x7f";
constexpr char AltX[] = "\x1bx";

// Scattered names, a third without an extension, a tenth non-ASCII.
std::string NameOf(long I) {
    static const char* const Extensions[] = {".txt", "", ".cpp", ".h", "", ".dat"};
    static const char* const Scripts[] = {"Отчёт", "Ωμέγα", "日本語", "cafe\u0301"};
    char Buffer[64];
    const auto Scattered = static_cast<unsigned>(I * 2654435761u);
    const char* Script = I % 10 == 0 ? Scripts[I / 10 % std::size(Scripts)] : "F";
    std::snprintf(Buffer, sizeof(Buffer), "%s%08X_%ld%s", Script, Scattered, I, Extensions[I % 6]);
    return Buffer;
}

double Seconds(auto Work) {
    const auto Start = TPtySession::TClock::now();
    Work();
    return std::chrono::duration<double>(TPtySession::TClock::now() - Start).count();
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? -1 : Values[Values.size() / 2];
}

// The CPU mask that the bench started with, and one of its first Count cores.
class TCores {
public:
    TCores() {
        CPU_ZERO(&All);
        ::sched_getaffinity(0, sizeof(All), &All);
    }
    int Count() const { return CPU_COUNT(&All); }
    // Binds this process (and the programs it starts) to the first Count cores of the mask.
    void Use(int Count) const {
        cpu_set_t Some;
        CPU_ZERO(&Some);
        for (int Cpu = 0, Taken = 0; Cpu < CPU_SETSIZE && Taken < Count; ++Cpu) {
            if (CPU_ISSET(Cpu, &All)) {
                CPU_SET(Cpu, &Some);
                ++Taken;
            }
        }
        ::sched_setaffinity(0, sizeof(Some), &Some);
    }
    void UseAll() const { ::sched_setaffinity(0, sizeof(All), &All); }

private:
    cpu_set_t All;
};

// The demo on a terminal of 80 x 25 in Dir, its main screen drawn.
struct TDemo {
    TDemo(const std::string& Program, const fs::path& Dir) : Session(Program, Dir, 80, 25) {
        Ready = Session.Started() && Session.Await("", 0.3, 30) >= 0;
    }
    // F4 to the dialog's first frame, in seconds; -1 when it did not come.
    double Open() {
        Session.Send(F4);
        return Session.Await(DialogMarker, 0.03, 300);
    }
    void Quit() { Session.Send(AltX); }
    TPtySession Session;
    bool Ready = false;
};

struct TOpening {
    double Floor = 1e30, Open = 1e30;
};

TOpening MeasureOpening(const std::string& Program, const fs::path& Dir, int Cores, int Rounds) {
    TOpening Best;
    ParallelFloorListing(unsigned(Cores));          // warm
    for (int Round = 0; Round < Rounds; ++Round) {  // interleaved, so drift hits both
        Best.Floor =
            std::min(Best.Floor, Seconds([Cores] { ParallelFloorListing(unsigned(Cores)); }));
        TDemo Demo(Program, Dir);
        const double Open = Demo.Ready ? Demo.Open() : -1;
        if (Open < 0) return {};
        Best.Open = std::min(Best.Open, Open);
        Demo.Quit();
    }
    return Best;
}

struct TOpenDialog {
    double Letter = -1;   // median seconds of a type-ahead letter
    double Close = -1;    // Esc to the main screen
    double PerFile = -1;  // peak bytes the opening added, per file
};

// Opens the dialog once, types letters (each taken back), reads the memory, closes it.
TOpenDialog MeasureDialog(const std::string& Program, const fs::path& Dir, long Files) {
    TOpenDialog R;
    TDemo Demo(Program, Dir);
    if (!Demo.Ready) return R;
    const long Before = Demo.Session.StatusBytes("VmRSS:");
    Demo.Session.ResetPeak();
    if (Demo.Open() < 0) return R;
    R.PerFile = double(Demo.Session.StatusBytes("VmHWM:") - Before) / double(Files);
    std::vector<double> Times;
    // "F" and a hex digit (the names are F and eight scattered hex digits): each letter shows,
    // the first as the cursor after it, the second as the focus moving. Backspace twice ends
    // the search.
    const char* const Digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A"};
    for (int I = 0; I < Letters; ++I) {
        for (const char* Letter : {"f", Digits[I % std::size(Digits)]}) {
            Demo.Session.Send(Letter);
            Times.push_back(Demo.Session.Await("", 0.05, 10));
        }
        for (int B = 0; B < 2; ++B) {
            Demo.Session.Send(Backspace);
            Demo.Session.Await("", 0.05, 0.3);
        }
    }
    if (std::find(Times.begin(), Times.end(), -1.0) == Times.end()) R.Letter = Median(Times);
    Demo.Session.Send(Esc);
    R.Close = Demo.Session.Await(Background, 0.03, 60);
    Demo.Quit();
    return R;
}

// The bytes of the names of the current directory's files and a pointer each, per file.
double NamesAndPointer() {
    const std::vector<std::string> Names = ReferenceListing();
    const double Bytes = std::accumulate(Names.begin(), Names.end(), 0.0, [](double Sum, auto& N) {
        return Sum + double(N.size() + 1 + sizeof(void*));
    });
    return Names.empty() ? 0 : Bytes / double(Names.size());
}

const char* Verdict(bool Met) {
    return Met ? "met" : "MISSED";
}

int Run(const std::string& Program) {
    std::string Pattern = (fs::temp_directory_path() / "test2_pty_bench_XXXXXX").string();
    if (::mkdtemp(Pattern.data()) == nullptr) {
        std::perror("test2_pty_bench");
        return 1;
    }
    TRemoveAtEnd Cleanup{Pattern};
    const TCores Cores;
    const long Cap = MaxFilesFromEnvironment();
#ifndef __OPTIMIZE__
    std::printf("note: built without optimisation; the ratios mean little\n");
#endif
    std::printf("program: %s on a pty of 80 x 25; cores in the mask: %d\n", Program.c_str(),
                Cores.Count());
    bool AllMet = true;
    double SmallLetter = -1;
    for (long N : Sizes) {
        if (Cap > 0 && N > Cap) break;
        const fs::path Dir = fs::path(Pattern) / std::to_string(N);
        fs::create_directories(Dir);
        MakeEmptyFiles(Dir, N, NameOf);
        fs::current_path(Dir);
        std::printf("\n%ld files\n", N);
        if (N >= OpenTargetFrom) {
            std::printf("  %5s %10s %10s %7s %7s\n", "cores", "floor ms", "F4 ms", "ratio",
                        "target");
            for (int C : {1, 2, 4, 8}) {
                if (C > Cores.Count()) break;
                Cores.Use(C);
                const TOpening O = MeasureOpening(Program, Dir, C, N >= 1'000'000 ? 3 : 5);
                const double Ratio = O.Open / O.Floor;
                const double Target = C >= 8 ? 1.2 : C >= 4 ? 1.3 : C >= 2 ? 1.5 : 0;
                const bool Met = Target == 0 || Ratio <= Target;
                AllMet = AllMet && Met;
                std::printf("  %5d %10.1f %10.1f %7.2f %7s\n", C, O.Floor * 1e3, O.Open * 1e3,
                            Ratio, Target == 0 ? "-" : Verdict(Met));
                std::fflush(stdout);
            }
        }
        Cores.Use(std::min(8, Cores.Count()));
        const TOpenDialog D = MeasureDialog(Program, Dir, N);
        if (N == Sizes[0]) SmallLetter = D.Letter;
        const double LetterRatio = D.Letter / SmallLetter;
        const bool Largest = N == TargetFiles;
        std::printf("  type-ahead letter %.2f ms (%.2f of the letter at %ld files%s%s)\n",
                    D.Letter * 1e3, LetterRatio, Sizes[0], N == Sizes[0] ? "" : ", target ",
                    N == Sizes[0] ? "" : Verdict(LetterRatio <= LetterTarget));
        std::printf("  Esc to the main screen %.1f ms%s%s\n", D.Close * 1e3,
                    Largest ? ", target 100 ms: " : "",
                    Largest ? Verdict(D.Close <= CloseTarget) : "");
        std::printf("  peak bytes per file %.0f (names and a pointer: %.0f)%s%s\n", D.PerFile,
                    NamesAndPointer(), Largest ? ", target 150: " : "",
                    Largest ? Verdict(D.PerFile <= BytesTarget) : "");
        if (N != Sizes[0]) AllMet = AllMet && LetterRatio <= LetterTarget;
        if (Largest) AllMet = AllMet && D.Close <= CloseTarget && D.PerFile <= BytesTarget;
        std::fflush(stdout);
        Cores.UseAll();
        fs::current_path(Pattern);
        fs::remove_all(Dir);
    }
    std::printf("\ntargets: %s\n", AllMet ? "met" : "missed");
    return 0;
}

}  // namespace
}  // namespace tui

int main(int Argc, char** Argv) {
    namespace fs = std::filesystem;
    std::error_code Error;
    const fs::path Self = fs::read_symlink("/proc/self/exe", Error);
    const std::string Program =
        Argc > 1 ? Argv[1] : (Self.parent_path().parent_path() / "app" / "picklist-demo").string();
    return tui::Run(Program);
}
