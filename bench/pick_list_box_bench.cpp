// Benchmarks of TPickListBox: comparisons of one type-ahead lookup, and Ctrl+Space over all items.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include <picklist/picklist/pick_list_box.h>

namespace tui {
namespace {

// Counts the comparisons of searches and inserts.
class TCountingCollection : public TPickCollection {
public:
    TCountingCollection() : TPickCollection(0, 1024) {}
    ~TCountingCollection() override { FreeAll(); }
    int Compare(void* Key1, void* Key2) override {
        ++Comparisons;
        return TPickCollection::Compare(Key1, Key2);
    }
    long Comparisons = 0;
};

// Five upper-case letters spread over the alphabet, ascending with I (below 1080000).
std::string TextOf(int I) {
    std::string S(5, 'A');
    for (int P = 4, V = I * 11; P >= 0; --P, V /= 26) S[P] = char('A' + V % 26);
    return S;
}

// A list box showing N items, multi-select, built once per size and kept for all runs.
TPickListBox& BoxOf(int N) {
    static std::map<int, std::unique_ptr<TPickListBox>> Boxes;
    auto& Box = Boxes[N];
    if (!Box) {
        auto* List = new TCountingCollection;
        List->SetLimit(N);
        for (int I = 0; I < N; ++I) List->Insert(NewPickItem(TextOf(I)));
        Box = std::make_unique<TPickListBox>(TRect(0, 0, 60, 20), 3, false, nullptr);
        TPickListRec Rec{List, 0, true, nullptr};
        Box->SetData(&Rec);
    }
    return *Box;
}

// One typed letter from a fresh search: one Search over the collection.
void BM_TypeAheadLookup(benchmark::State& State) {
    TPickListBox& Box = BoxOf(int(State.range(0)));
    auto& List = static_cast<TCountingCollection&>(*Box.List);
    List.Comparisons = 0;
    char Letter = 'a';
    for (auto _ : State) {
        Box.SearchPos = -1;
        TEvent E = TEvent::Key(uint16_t(ScanCodeOf(uint8_t(Letter)) << 8 | uint8_t(Letter)));
        Box.HandleEvent(E);
        benchmark::DoNotOptimize(Box.Focused);
        Letter = Letter == 'z' ? 'a' : char(Letter + 1);
    }
    State.counters["comparisons"] =
        benchmark::Counter(double(List.Comparisons), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TypeAheadLookup)->Arg(1000)->Arg(1000000);

// Marks every item; the focus stays.
void BM_CtrlSpaceMarkAll(benchmark::State& State) {
    TPickListBox& Box = BoxOf(int(State.range(0)));
    for (auto _ : State) {
        TEvent E = TEvent::Key(kbSpace, kbCtrlShift);
        Box.HandleEvent(E);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_CtrlSpaceMarkAll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tui

BENCHMARK_MAIN();
