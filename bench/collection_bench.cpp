// Benchmarks of the sorted collection: comparisons per binary search, inserts in key order.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include <picklist/framework/objects/collection.h>

namespace tui {
namespace {

// Items are the integers themselves (not owned); counts the comparisons made.
class TCountingCollection : public TSortedCollection {
public:
    using TSortedCollection::TSortedCollection;

    int Compare(void* Key1, void* Key2) override {
        ++Comparisons;
        auto A = reinterpret_cast<intptr_t>(Key1);
        auto B = reinterpret_cast<intptr_t>(Key2);
        return A < B ? -1 : A > B ? 1 : 0;
    }

    long long Comparisons = 0;
};

void* AsItem(intptr_t Value) {
    // The items are plain numbers kept in the pointer slots, never dereferenced.
    return reinterpret_cast<void*>(Value);  // NOLINT(performance-no-int-to-ptr)
}

// Keys 0, 2, 4, ... looked up at random, half of them absent.
void BM_SortedSearch(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    TCountingCollection C(N, 5);
    for (int I = 0; I < N; ++I) C.AtInsert(I, AsItem(2 * intptr_t(I)));
    std::mt19937 Random(1);
    std::uniform_int_distribution<intptr_t> Key(0, 2 * intptr_t(N));
    C.Comparisons = 0;
    for (auto _ : State) {
        int Index;
        benchmark::DoNotOptimize(C.Search(AsItem(Key(Random)), Index));
        benchmark::DoNotOptimize(Index);
    }
    State.counters["comparisons_per_lookup"] =
        benchmark::Counter(double(C.Comparisons), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SortedSearch)->Arg(1000)->Arg(1000000);

// Each insert lands at the end, so the time per item stays flat as N grows.
void BM_InsertInKeyOrder(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    for (auto _ : State) {
        TCountingCollection C(0, 5);
        for (int I = 0; I < N; ++I) C.Insert(AsItem(I));
        benchmark::DoNotOptimize(C.Count);
    }
    State.SetComplexityN(N);
    State.counters["time_per_item"] = benchmark::Counter(
        double(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InsertInKeyOrder)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
}  // namespace tui

BENCHMARK_MAIN();
