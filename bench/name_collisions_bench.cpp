// Time of BuildFileList on names whose Texts all meet once cut, against as many distinct ones.
//
// Two directories of 8,000 empty files each (TUI_BENCH_MAX_FILES caps the count): in one the
// names begin with 32 control characters, which the conversion spells out as 256 characters,
// so every Text is the same after the cut and all but one take a "~N" suffix; in the other the
// same characters follow a distinct number, so no two Texts meet. Prints the colliding build
// time as a ratio against the distinct one measured in the same run (target: at most 1.5).
//
// Usage: bench_name_collisions_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/data_sources.h"
#include "bench/bench_files.h"

namespace tui {
namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr long DefaultFiles = 8'000;
constexpr double TargetRatio = 1.5;
constexpr int Rounds = 15;

const std::string Controls(32, '\x01');

std::string Number(long I) {
    char Digits[16];
    std::snprintf(Digits, sizeof(Digits), "%06ld", I);
    return Digits;
}

std::string CollidingName(long I) {
    return Controls + Number(I);
}

std::string DistinctName(long I) {
    return Number(I) + Controls;
}

// Seconds of BuildFileList in Dir, and the item count it gave.
double BuildSeconds(const fs::path& Dir, int& Count) {
    fs::current_path(Dir);
    const auto Start = TClock::now();
    std::unique_ptr<TCollection> List(BuildFileList());
    const std::chrono::duration<double> Took = TClock::now() - Start;
    Count = List->Count;
    return Took.count();
}

long FileCount() {
    const long N = MaxFilesFromEnvironment();
    return N > 0 ? std::min(N, DefaultFiles) : DefaultFiles;
}

int Run() {
    std::string Pattern = (fs::temp_directory_path() / "name_collisions_bench_XXXXXX").string();
    if (::mkdtemp(Pattern.data()) == nullptr) {
        std::perror("name_collisions_bench");
        return 1;
    }
    TRemoveAtEnd Cleanup{Pattern};
    const long Files = FileCount();
    const fs::path Colliding = fs::path(Pattern) / "colliding";
    const fs::path Distinct = fs::path(Pattern) / "distinct";
    fs::create_directories(Colliding);
    fs::create_directories(Distinct);
    MakeEmptyFiles(Colliding, Files, CollidingName);
    MakeEmptyFiles(Distinct, Files, DistinctName);

#ifndef __OPTIMIZE__
    std::printf(
        "note: built without optimisation (use CMAKE_BUILD_TYPE=Release); the ratio "
        "means little\n");
#endif
    int CollidingCount = 0, DistinctCount = 0;
    BuildSeconds(Distinct, DistinctCount);  // warm the directory caches
    BuildSeconds(Colliding, CollidingCount);
    double Apart = 1e30, Together = 1e30;
    for (int Round = 0; Round < Rounds; ++Round) {  // interleaved, so drift hits both
        Apart = std::min(Apart, BuildSeconds(Distinct, DistinctCount));
        Together = std::min(Together, BuildSeconds(Colliding, CollidingCount));
    }
    if (CollidingCount != Files || DistinctCount != Files) {
        std::fprintf(stderr, "name_collisions_bench: listed %d and %d of %ld files\n",
                     CollidingCount, DistinctCount, Files);
        return 1;
    }
    const double Ratio = Together / Apart;
    std::printf("%10s %12s %13s %7s %8s\n", "files", "distinct ms", "colliding ms", "ratio",
                "target");
    std::printf("%10ld %12.2f %13.2f %7.2f %8s\n", Files, Apart * 1e3, Together * 1e3, Ratio,
                Ratio <= TargetRatio ? "met" : "MISSED");
    return 0;
}

}  // namespace
}  // namespace tui

int main() {
    return tui::Run();
}
