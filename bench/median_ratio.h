// The main of a benchmark that compares two of its runs: it runs the benchmarks as usual and
// then prints the ratio of the median times of two arguments.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tui::bench {

// Keeps the median time per iteration by argument text ("10", "cjk:1"), while reporting as
// usual.
class TKeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& R : Runs) {
            if (R.aggregate_name == "median") Times[R.run_name.args] = R.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(Runs);
    }
    std::map<std::string, double> Times;
};

// Runs the benchmarks, then prints "ratio N.NNx (median time, What)" for the median time of
// argument Measured against that of Reference, when both ran.
inline int RunAndPrintRatio(int argc, char** argv, const std::string& Measured,
                            const std::string& Reference, const char* What) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TKeepingReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    const auto Top = Reporter.Times.find(Measured);
    const auto Bottom = Reporter.Times.find(Reference);
    if (Top == Reporter.Times.end() || Bottom == Reporter.Times.end()) return 0;
    std::printf("ratio %.2fx (median time, %s)\n", Top->second / Bottom->second, What);
    return 0;
}

}  // namespace tui::bench
