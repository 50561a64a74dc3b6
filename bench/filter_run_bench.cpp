// Benchmarks of TFilterRun over a sorted list of ten million items that lie in memory in another
// order (as the pick command's do, made in input order): a first word over all the items, and a
// longer one over what it kept, on one worker and on every core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <picklist/picklist/filter_run.h>
#include <picklist/picklist/pick_item.h>

namespace tui {
namespace {

constexpr int Items = 10'000'000;

// Path-like texts after the blank of the check mark, made in a random order and appended in
// text order.
std::unique_ptr<TPickCollection> MakeList() {
    static const char* const Words[] = {"alpha", "beta", "gamma", "delta", "src",  "lib",
                                        "test",  "main", "util",  "core",  "view", "list"};
    std::mt19937 Random(1);
    std::uniform_int_distribution<int> Word(0, 11);
    std::uniform_int_distribution<int> Number(0, 9'999'999);
    std::vector<PPickItem> Made;
    Made.reserve(Items);
    char Text[64];
    for (int I = 0; I < Items; ++I) {
        std::snprintf(Text, sizeof(Text), " %s/%s/%s_%d.cpp", Words[Word(Random)],
                      Words[Word(Random)], Words[Word(Random)], Number(Random));
        Made.push_back(NewPickItem(Text));
    }
    std::sort(Made.begin(), Made.end(),
              [](PPickItem A, PPickItem B) { return StrView(A->Text) < StrView(B->Text); });
    auto List = std::make_unique<TPickCollection>(Items, 16);
    for (int I = 0; I < Items; ++I) List->AtInsert(I, Made[I]);
    return List;
}

const TPickCollection& List() {
    static const std::unique_ptr<TPickCollection> Made = MakeList();
    return *Made;
}

std::vector<int32_t> Settle(TFilterRun& Run) {
    std::vector<int32_t> Shown;
    while (!Run.Take(Shown)) Run.Help(5);
    return Shown;
}

void SetPerItemCounter(benchmark::State& State, size_t Candidates) {
    State.counters["time_per_item"] =
        benchmark::Counter(double(Candidates), benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}

// Arg: the workers (0: one for each core).
void BM_FirstWordOverAll(benchmark::State& State) {
    TWorkerPool Pool(unsigned(State.range(0)));
    TFilterRun Run(Pool);
    const TItemFilter Filter("4", false);
    List();  // made before the timing
    for (auto _ : State) {
        Run.Start(List(), Filter, 1);
        benchmark::DoNotOptimize(Settle(Run).size());
    }
    SetPerItemCounter(State, Items);
}
BENCHMARK(BM_FirstWordOverAll)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongerWordOverKept(benchmark::State& State) {
    TWorkerPool Pool(unsigned(State.range(0)));
    TFilterRun Run(Pool);
    Run.Start(List(), TItemFilter("4", false), 1);
    const std::vector<int32_t> Kept = Settle(Run);
    const TItemFilter Filter("47", false);
    for (auto _ : State) {
        Run.Start(List(), Filter, 1, Kept);
        benchmark::DoNotOptimize(Settle(Run).size());
    }
    SetPerItemCounter(State, Kept.size());
}
BENCHMARK(BM_LongerWordOverKept)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tui

BENCHMARK_MAIN();
