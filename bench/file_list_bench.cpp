// Time and memory of BuildFileList on directories of many files, against a plain listing.
//
// Prints, per directory size, the time of BuildFileList as a ratio against a reference measured
// in the same run (opendir, readdir, one stat per entry, a sort of the names; target: at most
// 1.5) and the peak memory per file of both, each measured in a fresh process.
//
// The directories are made once in a temporary folder and removed at the end. The sizes are
// 10 thousand, 100 thousand and 1 million files; TUI_BENCH_MAX_FILES caps them (for a small or
// slow disk).
//
// Usage: bench_file_list_bench
#include <dirent.h>
#include <malloc.h>
#include <sys/stat.h>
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

#include "app/data_sources.h"
#include "bench/bench_files.h"

namespace tui {
namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr long Sizes[] = {10'000, 100'000, 1'000'000};
constexpr double TargetRatio = 1.5;

// File names: scattered, a third without an extension, a tenth non-ASCII (Cyrillic, Greek,
// CJK, an emoji, a combining accent).
std::string NameOf(long I) {
    static const char* const Extensions[] = {".txt", "", ".cpp", ".h", "", ".dat"};
    static const char* const Scripts[] = {"Отчёт", "Ωμέγα", "日本語", "👍🏽", "cafe\u0301"};
    char Buffer[64];
    const auto Scattered = static_cast<unsigned>(I * 2654435761u);
    const char* Script = I % 10 == 0 ? Scripts[I / 10 % std::size(Scripts)] : "F";
    std::snprintf(Buffer, sizeof(Buffer), "%s%08X_%ld%s", Script, Scattered, I,
                  Extensions[I % 6]);
    return Buffer;
}

// The plain listing: names of the entries that stat calls regular files, sorted.
std::vector<std::string> ReferenceListing() {
    std::vector<std::string> Names;
    DIR* Dir = ::opendir(".");
    if (Dir == nullptr) return Names;
    while (const dirent* Entry = ::readdir(Dir)) {
        if (Entry->d_name[0] == '.') continue;
        struct stat Info {};
        if (::fstatat(::dirfd(Dir), Entry->d_name, &Info, 0) == 0 && S_ISREG(Info.st_mode)) {
            Names.emplace_back(Entry->d_name);
        }
    }
    ::closedir(Dir);
    std::sort(Names.begin(), Names.end());
    return Names;
}

// Seconds of one call; what Work returns is destroyed outside the timing.
template <class TWork>
double Seconds(TWork Work) {
    const auto Start = TClock::now();
    auto Result = Work();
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
    std::printf("%10s %12s %12s %7s %8s %16s %16s\n", "files", "reference ms", "build ms", "ratio",
                "target", "peak B/file ref", "peak B/file build");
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
        fs::current_path(Start);

        const double Ratio = Build / Reference;
        AllMet = AllMet && Ratio <= TargetRatio;
        std::printf("%10ld %12.2f %12.2f %7.2f %8s %16.0f %16.0f\n", N, Reference * 1e3,
                    Build * 1e3, Ratio, Ratio <= TargetRatio ? "met" : "MISSED", RefPeak,
                    BuildPeak);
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
