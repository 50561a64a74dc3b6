// Benchmarks of TPickCollection: insert in random against sorted order, and heap bytes per item.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <picklist/picklist/pick_item.h>

namespace tui {
namespace {

// 12 characters; ascending with I.
std::string TextOf(int I) {
    char Buf[16];
    std::snprintf(Buf, sizeof(Buf), "ITEM%08d", I);
    return Buf;
}

std::vector<PPickItem> MakeItems(int N, bool Shuffled) {
    std::vector<int> Order(N);
    for (int I = 0; I < N; ++I) Order[I] = I;
    if (Shuffled) std::shuffle(Order.begin(), Order.end(), std::mt19937(1));
    std::vector<PPickItem> Items;
    Items.reserve(N);
    for (int I : Order) Items.push_back(NewPickItem(TextOf(I)));
    return Items;
}

void SetPerItemCounters(benchmark::State& State, int N) {
    State.SetComplexityN(N);
    State.counters["time_per_item"] = benchmark::Counter(
        double(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Items are made and the collection destroyed outside the timed part.
void RunInsert(benchmark::State& State, bool Shuffled) {
    const int N = static_cast<int>(State.range(0));
    for (auto _ : State) {
        State.PauseTiming();
        std::vector<PPickItem> Items = MakeItems(N, Shuffled);
        auto C = std::make_unique<TPickCollection>(0, 5);
        State.ResumeTiming();
        for (PPickItem Item : Items) C->Insert(Item);
        State.PauseTiming();
        C.reset();
        State.ResumeTiming();
    }
    SetPerItemCounters(State, N);
}

// Each insert shifts on average half the array: quadratic, time per item grows with N.
void BM_InsertRandomOrder(benchmark::State& State) {
    RunInsert(State, true);
}
BENCHMARK(BM_InsertRandomOrder)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

// Each insert appends: time per item stays flat.
void BM_InsertSortedOrder(benchmark::State& State) {
    RunInsert(State, false);
}
BENCHMARK(BM_InsertSortedOrder)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

size_t HeapInUse() {
    struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}

// Heap bytes per item for a 12-character text, a 6-character value and a 43-byte payload,
// allocator overheads and the collection's item array included.
void BM_MemoryPerItem(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    const std::vector<uint8_t> Payload(43, 0x5A);
    double BytesPerItem = 0;
    for (auto _ : State) {
        size_t Before = HeapInUse();
        auto C = std::make_unique<TPickCollection>(0, 5);
        for (int I = 0; I < N; ++I) C->Insert(NewPickItem(TextOf(I), "VALUE1", Payload));
        BytesPerItem = double(HeapInUse() - Before) / N;
        State.PauseTiming();
        C.reset();
        State.ResumeTiming();
    }
    State.counters["bytes_per_item"] = BytesPerItem;
}
BENCHMARK(BM_MemoryPerItem)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tui

BENCHMARK_MAIN();
