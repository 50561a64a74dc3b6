// Time and memory of BuildFileList on directories of many files, against a plain listing.
//
// Prints, per directory size, the time of BuildFileList as a ratio against a reference measured
// in the same run (opendir, readdir, one stat per entry, a sort of the names; target: at most
// 1.5) and the peak memory per file of both, each measured in a fresh process (target for
// BuildFileList: at most 200 bytes at 1 million files). At the largest size it also prints the
// time of the bare listing with each number of threads, against the listing without threads.
//
// The directories are made once in a temporary folder and removed at the end. The sizes are
// 10 thousand, 100 thousand and 1 million files; TUI_BENCH_MAX_FILES caps them (for a small or
// slow disk).
//
// Usage: bench_file_list_bench
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <picklist/platform/system/directory_listing.h>

#include "app/data_sources.h"
#include "bench/bench_files.h"

namespace tui {
namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr long Sizes[] = {10'000, 100'000, 1'000'000};
constexpr double TargetRatio = 1.5;
constexpr double TargetPeakBytes = 200;  // per file, at a million files
constexpr long PeakTargetFiles = 1'000'000;

// File names: scattered, a third without an extension, a tenth non-ASCII (Cyrillic, Greek,
// CJK, an emoji, a combining accent).
std::string NameOf(long I) {
    static const char* const Extensions[] = {".txt", "", ".cpp", ".h", "", ".dat"};
    static const char* const Scripts[] = {"Отчёт", "Ωμέγα", "日本語", "👍🏽", "cafe\u0301"};
    char Buffer[64];
    const auto Scattered = static_cast<unsigned>(I * 2654435761u);
    const char* Script = I % 10 == 0 ? Scripts[I / 10 % std::size(Scripts)] : "F";
    std::snprintf(Buffer, sizeof(Buffer), "%s%08X_%ld%s", Script, Scattered, I, Extensions[I % 6]);
    return Buffer;
}

// Seconds of one call; what Work returns is destroyed outside the timing.
template <class TWork>
double Seconds(TWork Work) {
    const auto Start = TClock::now();
    [[maybe_unused]] auto Result = Work();
    const std::chrono::duration<double> Took = TClock::now() - Start;
    return Took.count();
}

std::unique_ptr<TCollection> BuildList() {
    return std::unique_ptr<TCollection>(BuildFileList());
}

// Kilobytes of a "Vm...:" line of /proc/self/status.
long StatusKb(const char* Field) {
    FILE* Status = std::fopen("/proc/self/status", "r");
    if (Status == nullptr) return 0;
    char Line[256];
    long Kb = 0;
    const size_t Length = std::strlen(Field);
    while (std::fgets(Line, sizeof(Line), Status) != nullptr) {
        if (std::strncmp(Line, Field, Length) == 0) Kb = std::atol(Line + Length);
    }
    std::fclose(Status);
    return Kb;
}

// In a fresh process (see main): the peak resident memory that one listing adds, in bytes.
int MeasureMemory(const char* Which, const char* Dir) {
    if (::chdir(Dir) != 0) return 1;
    const long Before = StatusKb("VmRSS:");
    FILE* Reset = std::fopen("/proc/self/clear_refs", "w");  // the peak starts again from here
    if (Reset != nullptr) {
        std::fputs("5", Reset);
        std::fclose(Reset);
    }
    long Count = 0;
    if (std::strcmp(Which, "build") == 0) {
        auto List = BuildList();
        Count = List->Count;
    } else {
        Count = long(ReferenceListing().size());
    }
    const long Peak = StatusKb("VmHWM:");
    std::printf("%ld %ld\n", (Peak - Before) * 1024, Count);
    return 0;
}

// Runs this program in memory mode and returns the peak bytes per file it reports.
double PeakBytesPerFile(const std::string& Self, const char* Which, const fs::path& Dir) {
    const std::string Command = "'" + Self + "' --memory " + Which + " '" + Dir.string() + "'";
    FILE* Child = ::popen(Command.c_str(), "r");
    long Bytes = 0, Count = 0;
    if (Child == nullptr || std::fscanf(Child, "%ld %ld", &Bytes, &Count) != 2) Count = 0;
    if (Child != nullptr) ::pclose(Child);
    return Count > 0 ? double(Bytes) / double(Count) : 0.0;
}

// The bare listing (names and metadata, nothing kept) under Plan.
double ListingSeconds(const TListingPlan& Plan) {
    return Seconds([&Plan] {
        size_t Files = 0;
        ListDirectoryFiles(Plan, [&Files](std::span<const TFileEntry> Batch) {
            Files += Batch.size();
            return true;
        });
        return Files;
    });
}

// The bare listing's time with each number of threads, as a ratio against none.
void PrintThreadScaling() {
    const int Machine = MachineListingPlan().Threads;
    std::printf("listing threads (this machine's plan: %d of at most %d):", Machine,
                MaxListingThreads);
    const double Alone = ListingSeconds({0, 1024});
    for (int Threads : {1, 2, 3, 5, 7, 11, 15}) {
        if (Threads > std::max(Machine, 1) * 2) break;
        double Best = 1e30;
        for (int Round = 0; Round < 2; ++Round) {
            Best = std::min(Best, ListingSeconds({Threads, 1024}));
        }
        std::printf(" %d: %.2f", Threads, Best / Alone);
    }
    std::printf("  (0 threads: %.0f ms)\n", Alone * 1e3);
}

long SizeCap() {
    const long Cap = MaxFilesFromEnvironment();
    return Cap > 0 ? Cap : Sizes[std::size(Sizes) - 1];
}

int Run() {
    std::error_code Error;
    const std::string Self = fs::read_symlink("/proc/self/exe", Error).string();
    std::string Pattern = (fs::temp_directory_path() / "file_list_bench_XXXXXX").string();
    if (Error || ::mkdtemp(Pattern.data()) == nullptr) {
        std::perror("file_list_bench");
        return 1;
    }
    TRemoveAtEnd Cleanup{Pattern};
    const fs::path Start = fs::current_path();

    std::vector<long> Counts;
    for (long N : Sizes) {
        if (N <= SizeCap()) Counts.push_back(N);
    }
    if (Counts.empty()) Counts.push_back(SizeCap());

#ifndef __OPTIMIZE__
    std::printf(
        "note: built without optimisation (use CMAKE_BUILD_TYPE=Release); the ratios "
        "mean little\n");
#endif
    std::printf("cores: %d\n", CoreCount());
    std::printf("%10s %12s %12s %7s %8s %16s %16s %8s\n", "files", "reference ms", "build ms",
                "ratio", "target", "peak B/file ref", "peak B/file build", "target");
    bool AllMet = true;
    for (long N : Counts) {
        const fs::path Dir = fs::path(Pattern) / std::to_string(N);
        const auto Made = TClock::now();
        fs::create_directories(Dir);
        MakeEmptyFiles(Dir, N, NameOf);
        std::fprintf(stderr, "made %ld files in %.1f s\n", N,
                     std::chrono::duration<double>(TClock::now() - Made).count());

        const double RefPeak = PeakBytesPerFile(Self, "reference", Dir);
        const double BuildPeak = PeakBytesPerFile(Self, "build", Dir);

        fs::current_path(Dir);
        const int Runs = N >= 1'000'000 ? 3 : N >= 100'000 ? 5 : 20;
        ReferenceListing();  // warm the directory caches
        double Reference = 1e30, Build = 1e30;
        for (int Round = 0; Round < Runs; ++Round) {  // interleaved, so drift hits both
            Reference = std::min(Reference, Seconds(ReferenceListing));
            Build = std::min(Build, Seconds(BuildList));
        }
        const double Ratio = Build / Reference;
        AllMet = AllMet && Ratio <= TargetRatio;
        const char* PeakVerdict = N != PeakTargetFiles           ? ""
                                  : BuildPeak <= TargetPeakBytes ? "met"
                                                                 : "MISSED";
        std::printf("%10ld %12.2f %12.2f %7.2f %8s %16.0f %16.0f %8s\n", N, Reference * 1e3,
                    Build * 1e3, Ratio, Ratio <= TargetRatio ? "met" : "MISSED", RefPeak, BuildPeak,
                    PeakVerdict);
        if (N == Counts.back()) PrintThreadScaling();
        fs::current_path(Start);
        std::fflush(stdout);
        fs::remove_all(Dir, Error);
    }
    std::printf("target: build time at most %.1f times the reference at every size: %s\n",
                TargetRatio, AllMet ? "met" : "missed");
    return 0;
}

}  // namespace
}  // namespace tui

int main(int Argc, char** Argv) {
    if (Argc == 4 && std::strcmp(Argv[1], "--memory") == 0) {
        return tui::MeasureMemory(Argv[2], Argv[3]);
    }
    return tui::Run();
}
