// SortByText: 12 bytes of each text (case folded for NoCase) as a number, sorted in place; runs
// of equal numbers sorted by the next 12 bytes, level by level, so that each text is read once
// a level rather than once a comparison; texts equal once folded sorted again by their bytes.
// Large runs go on every thread, small ones a slice of them per thread. Natural order compares
// whole texts.
#include "picker/text_sort.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <picklist/picklist/pick_item.h>
#include <picklist/picklist/text_order.h>

#include "picker/parallel_sort.h"

namespace tui::picker {

namespace {

// One item while it is sorted, in 16 bytes: 12 bytes of its text from some depth as a
// big-endian number, zero padded, in a high and a low part, and its index before the sort. A
// text holds no NUL, so the padding sorts a text before every longer one that it starts, and a
// key that ends in a zero byte holds the end of the text. Once sorted, the key's bytes hold the
// item. Twelve bytes take most paths past their shared folders in one level: a level reads
// every text of its runs again, in no order in memory.
struct TEntry {
    uint64_t High;
    uint32_t Low;
    uint32_t Index;

    bool SameKey(const TEntry& E) const { return High == E.High && Low == E.Low; }
    bool EndsText() const { return (Low & 0xFF) == 0; }

    // The item's address itself travels in the key's bytes: sizeof of the pointer is meant.
    // NOLINTBEGIN(bugprone-sizeof-expression)
    void SetItem(PPickItem Item) { std::memcpy(&High, &Item, sizeof(Item)); }
    PPickItem Item() const {
        PPickItem Item;
        std::memcpy(&Item, &High, sizeof(Item));
        return Item;
    }
};
static_assert(sizeof(PPickItem) <= sizeof(TEntry::High));
// NOLINTEND(bugprone-sizeof-expression)
constexpr size_t HighBytes = sizeof(TEntry::High);
constexpr size_t KeyBytes = HighBytes + sizeof(TEntry::Low);
constexpr size_t MinSlice = 1 << 14;

// How one level of the sort reads the texts.
struct TLevel {
    size_t Depth;
    bool Fold;  // A..Z read as a..z
};

uint8_t ByteOf(char C, bool Fold) {
    return Fold && C >= 'A' && C <= 'Z' ? uint8_t(C - 'A' + 'a') : uint8_t(C);
}

// The Bytes bytes of Text from From on as a big-endian number, zero padded.
uint64_t BytesAt(std::string_view Text, size_t From, size_t Bytes, bool Fold) {
    uint64_t Key = 0;
    for (size_t I = From; I < From + Bytes; ++I) {
        Key = Key << 8 | (I < Text.size() ? ByteOf(Text[I], Fold) : 0);
    }
    return Key;
}

void SetKey(TEntry& Entry, std::string_view Text, TLevel Level) {
    Entry.High = BytesAt(Text, Level.Depth, HighBytes, Level.Fold);
    Entry.Low = uint32_t(BytesAt(Text, Level.Depth + HighBytes, KeyBytes - HighBytes, Level.Fold));
}

// Sets the keys of entries First to Last. Sorted entries name their items in no order: the
// slots of the items of the entries 2 * Ahead on, then the items Ahead on, are fetched while
// the keys before them are made.
void SetKeysOf(std::span<TEntry> Entries, size_t First, size_t Last,
               std::span<const PPickItem> List, TLevel Level) {
    constexpr size_t Ahead = 16;
    for (size_t I = First; I < Last; ++I) {
        if (I + 2 * Ahead < Last) __builtin_prefetch(&List[Entries[I + 2 * Ahead].Index]);
        if (I + Ahead < Last) PrefetchPickItem(List[Entries[I + Ahead].Index]);
        SetKey(Entries[I], StrView(List[Entries[I].Index]->Text), Level);
    }
}

void SetKeys(TWorkerPool& Pool, std::span<TEntry> Entries, std::span<const PPickItem> List,
             TLevel Level, unsigned Threads) {
    InSlices(Pool, Entries.size(), Threads, MinSlice,
             [&](size_t First, size_t Last) { SetKeysOf(Entries, First, Last, List, Level); });
}

// Equal keys keep the old order, which is the order of equal texts.
constexpr auto ByKey = [](const TEntry& A, const TEntry& B) {
    if (A.High != B.High) return A.High < B.High;
    return A.Low != B.Low ? A.Low < B.Low : A.Index < B.Index;
};

// Calls Run(First, Count) for each run of equal keys in Sorted, in order.
template <class TRun>
void ForEachRun(std::span<const TEntry> Sorted, TRun&& Run) {
    for (size_t I = 0, J; I < Sorted.size(); I = J) {
        for (J = I + 1; J < Sorted.size() && Sorted[J].SameKey(Sorted[I]); ++J) {
        }
        Run(I, J - I);
    }
}

// The level that sorts a run of equal keys read at Level further: the next 8 bytes, or all the
// bytes again unfolded once folded texts ended equal; none when the run is sorted.
std::optional<TLevel> NextLevel(std::span<const TEntry> Sorted, size_t First, size_t Count,
                                TLevel Level) {
    if (Count < 2) return std::nullopt;
    if (!Sorted[First].EndsText()) return TLevel{Level.Depth + KeyBytes, Level.Fold};
    if (Level.Fold) return TLevel{0, false};
    return std::nullopt;
}

void SortLevel(TWorkerPool& Pool, std::span<TEntry> Entries, std::span<const PPickItem> List,
               TLevel Level, unsigned Threads);

// Sorted is sorted by keys read at Level: sorts each run of equal keys by what follows. On
// several threads the runs larger than a thread's share go on one after the other on all of
// them, the others in slices, each slice on a thread.
void SortRuns(TWorkerPool& Pool, std::span<TEntry> Sorted, std::span<const PPickItem> List,
              TLevel Level, unsigned Threads) {
    if (Threads < 2) {
        ForEachRun(Sorted, [&](size_t First, size_t Count) {
            if (const auto Next = NextLevel(Sorted, First, Count, Level)) {
                SortLevel(Pool, Sorted.subspan(First, Count), List, *Next, 1);
            }
        });
        return;
    }
    const size_t Share = std::max(Sorted.size() / Threads, MinSlice);
    std::vector<std::span<TEntry>> Slices;
    std::vector<std::pair<std::span<TEntry>, TLevel>> Large;
    size_t Start = 0;
    ForEachRun(Sorted, [&](size_t First, size_t Count) {
        if (Count > Share) {
            if (First > Start) Slices.push_back(Sorted.subspan(Start, First - Start));
            if (const auto Next = NextLevel(Sorted, First, Count, Level)) {
                Large.emplace_back(Sorted.subspan(First, Count), *Next);
            }
            Start = First + Count;
        } else if (First + Count - Start >= Share) {
            Slices.push_back(Sorted.subspan(Start, First + Count - Start));
            Start = First + Count;
        }
    });
    if (Start < Sorted.size()) Slices.push_back(Sorted.subspan(Start));
    InParallel(Pool, Slices.size(), Threads,
               [&](size_t S) { SortRuns(Pool, Slices[S], List, Level, 1); });
    for (const auto& [Run, Next] : Large) SortLevel(Pool, Run, List, Next, Threads);
}

// Sorts Entries by their texts read from Level on.
void SortLevel(TWorkerPool& Pool, std::span<TEntry> Entries, std::span<const PPickItem> List,
               TLevel Level, unsigned Threads) {
    SetKeys(Pool, Entries, List, Level, Threads);
    ParallelSort(Pool, Entries, ByKey, Threads);
    SortRuns(Pool, Entries, List, Level, Threads);
}

// Sorts Entries by whole texts in natural order, equal texts by their old index.
void SortNatural(TWorkerPool& Pool, std::span<TEntry> Entries, std::span<const PPickItem> List,
                 unsigned Threads) {
    const auto Less = [&List](const TEntry& A, const TEntry& B) {
        const int Order = CompareTexts(StrView(List[A.Index]->Text), StrView(List[B.Index]->Text),
                                       TTextOrder::Natural);
        return Order != 0 ? Order < 0 : A.Index < B.Index;
    };
    ParallelSort(Pool, Entries, Less, Threads);
}

// The first place in Sorted of an entry whose old index is Named, or -1.
int FirstNamed(std::span<const TEntry> Sorted, std::span<const uint32_t> Named) {
    if (Named.empty()) return -1;
    const auto It = std::find_if(Sorted.begin(), Sorted.end(), [&](const TEntry& E) {
        return std::binary_search(Named.begin(), Named.end(), E.Index);
    });
    return It == Sorted.end() ? -1 : int(It - Sorted.begin());
}

// Puts the items in the order of the sorted entries: each entry takes its item, then the list
// takes the entries' items, both on threads.
void PlaceItems(TWorkerPool& Pool, std::span<TEntry> Sorted, std::span<PPickItem> List,
                unsigned Threads) {
    InSlices(Pool, Sorted.size(), Threads, MinSlice, [&](size_t First, size_t Last) {
        constexpr size_t Ahead = 16;
        for (size_t I = First; I < Last; ++I) {
            if (I + Ahead < Last) __builtin_prefetch(&List[Sorted[I + Ahead].Index]);
            Sorted[I].SetItem(List[Sorted[I].Index]);
        }
    });
    InSlices(Pool, Sorted.size(), Threads, MinSlice, [&](size_t First, size_t Last) {
        for (size_t I = First; I < Last; ++I) List[I] = Sorted[I].Item();
    });
}

}  // namespace

int SortByText(std::span<PPickItem> List, std::span<const uint32_t> Named, TTextOrder Order,
               TWorkerPool& Pool) {
    if (Order == TTextOrder::Input) return Named.empty() ? -1 : int(Named.front());
    const unsigned Threads = Pool.MaxWorkers();
    const size_t N = List.size();
    const std::unique_ptr<TEntry[]> Entries = std::make_unique_for_overwrite<TEntry[]>(N);
    const std::span<TEntry> Sorted(Entries.get(), N);
    InSlices(Pool, N, Threads, MinSlice, [&](size_t First, size_t Last) {
        for (size_t I = First; I < Last; ++I) Sorted[I].Index = uint32_t(I);
    });
    if (Order == TTextOrder::Natural) {
        SortNatural(Pool, Sorted, List, Threads);
    } else {
        SortLevel(Pool, Sorted, List, {0, Order == TTextOrder::NoCase}, Threads);
    }
    const int Focus = FirstNamed(Sorted, Named);
    PlaceItems(Pool, Sorted, List, Threads);
    return Focus;
}

}  // namespace tui::picker
