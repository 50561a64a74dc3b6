// Time from F4 to the first frame of the Test2 dialog, against BuildFileList alone.
//
// In a temporary directory of 100 thousand files (TUI_BENCH_MAX_FILES caps the count), a
// TDemoApp runs on a headless driver: F4 is handed out, and the first frame that shows the
// dialog stops the clock and queues Esc and Alt+X, which end the run. Prints that time as a
// ratio against BuildFileList measured in the same run (target: at most 1.2).
//
// Usage: bench_open_test2_bench

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/data_sources.h"
#include "app/demo_app.h"
#include "bench/bench_files.h"
#include "platform/headless_driver.h"

namespace tui {
namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr long DefaultFiles = 100'000;
constexpr double TargetRatio = 1.2;
constexpr int Rounds = 5;
// The Test2 dialog, centred on the 80 x 25 screen, has its title on this row.
constexpr int DialogTitleRow = 3;
// Frames after which a run gives up waiting for the dialog.
constexpr int MaxFrames = 1000;

// Hands out F4 once, noting when; the first frame with the dialog's title notes the end and
// queues Esc and Alt+X (so does the last frame it waits for).
class TFirstFrameDriver : public THeadlessDriver {
public:
    TFirstFrameDriver() { PushKey(kbF4); }

    bool Poll(TInputRecord& Out, int TimeoutMs) override {
        const bool Got = THeadlessDriver::Poll(Out, TimeoutMs);
        if (Got && Out.What == TInputRecord::Kind::Key && Out.Key.KeyCode == kbF4) {
            Start = TClock::now();
        }
        return Got;
    }

    void Flush(const std::vector<TScreenCell>& Cells, int ACursorX, int ACursorY,
               bool ACursorVisible, bool AInsert) override {
        THeadlessDriver::Flush(Cells, ACursorX, ACursorY, ACursorVisible, AInsert);
        if (Ended) return;
        Seen = RowText(DialogTitleRow).find(" Test ") != std::string::npos;
        if (!Seen && FlushCount() < MaxFrames) return;
        End = TClock::now();
        Ended = true;
        PushKey(kbEsc);
        PushKey(kbAltX);
    }

    double Seconds() const { return std::chrono::duration<double>(End - Start).count(); }

    bool Seen = false;  // the run ended on the dialog's frame

private:
    bool Ended = false;
    TClock::time_point Start;
    TClock::time_point End;
};

// One run of the program from F4 to its first frame with the dialog; negative when the
// dialog never showed.
double OpenTest2Seconds() {
    TFirstFrameDriver Driver;
    SetScreenDriver(&Driver);
    {
        TDemoApp App;
        App.Run();
    }
    SetScreenDriver(nullptr);
    return Driver.Seen ? Driver.Seconds() : -1.0;
}

double BuildFileListSeconds() {
    const auto Start = TClock::now();
    std::unique_ptr<TCollection> List(BuildFileList());
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

// Scattered names, a third without an extension.
std::string NameOf(long I) {
    char Name[40];
    std::snprintf(Name, sizeof(Name), "F%07lu_%ld%s",
                  static_cast<unsigned long>(I) * 2654435761u % 1'000'003, I,
                  I % 3 == 0 ? "" : ".TXT");
    return Name;
}

long FileCount() {
    const long N = MaxFilesFromEnvironment();
    return N > 0 ? std::min(N, DefaultFiles) : DefaultFiles;
}

int Run() {
    std::string Pattern = (fs::temp_directory_path() / "open_test2_bench_XXXXXX").string();
    if (::mkdtemp(Pattern.data()) == nullptr) {
        std::perror("open_test2_bench");
        return 1;
    }
    TRemoveAtEnd Cleanup{Pattern};
    const long Files = FileCount();
    MakeEmptyFiles(Pattern, Files, NameOf);
    fs::current_path(Pattern);

#ifndef __OPTIMIZE__
    std::printf(
        "note: built without optimisation (use CMAKE_BUILD_TYPE=Release); the ratio "
        "means little\n");
#endif
    BuildFileListSeconds();  // warm the directory caches
    double Build = 1e30, Open = 1e30;
    for (int Round = 0; Round < Rounds; ++Round) {  // interleaved, so drift hits both
        Build = std::min(Build, BuildFileListSeconds());
        const double Took = OpenTest2Seconds();
        if (Took < 0) {
            std::fprintf(stderr, "open_test2_bench: the Test2 dialog never showed\n");
            return 1;
        }
        Open = std::min(Open, Took);
    }
    const double Ratio = Open / Build;
    std::printf("%10s %16s %16s %7s %8s\n", "files", "BuildFileList ms", "F4 to frame ms", "ratio",
                "target");
    std::printf("%10ld %16.2f %16.2f %7.2f %8s\n", Files, Build * 1e3, Open * 1e3, Ratio,
                Ratio <= TargetRatio ? "met" : "MISSED");
    return 0;
}

}  // namespace
}  // namespace tui

int main() {
    return tui::Run();
}
