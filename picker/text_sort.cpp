// SortByText: 8 bytes of each text (case folded for NoCase) as a number, sorted in place; runs
// of equal numbers sorted by the next 8 bytes, level by level, so that each text is read once a
// level rather than once a comparison; texts equal once folded sorted again by their bytes.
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

// One item while it is sorted, in 12 bytes: 8 bytes of its text from some depth as a
// big-endian number, zero padded, in two halves, and its index before the sort. A text holds no
// NUL, so the padding sorts a text before every longer one that it starts, and a key that ends
// in a zero byte holds the end of the text. Once sorted, the key's bytes hold the item.
struct TEntry {
    uint32_t Key[2];
    uint32_t Index;

    uint64_t KeyValue() const { return uint64_t(Key[0]) << 32 | Key[1]; }
    void SetKey(uint64_t Value) {
        Key[0] = uint32_t(Value >> 32);
        Key[1] = uint32_t(Value);
    }
    bool SameKey(const TEntry& E) const { return Key[0] == E.Key[0] && Key[1] == E.Key[1]; }
    bool EndsText() const { return (Key[1] & 0xFF) == 0; }

    // The item's address itself travels in the key's bytes: sizeof of the pointer is meant.
    // NOLINTBEGIN(bugprone-sizeof-expression)
    void SetItem(PPickItem Item) { std::memcpy(Key, &Item, sizeof(Item)); }
    PPickItem Item() const {
        PPickItem Item;
        std::memcpy(&Item, Key, sizeof(Item));
        return Item;
    }
};
static_assert(sizeof(PPickItem) <= sizeof(TEntry::Key));
// NOLINTEND(bugprone-sizeof-expression)
constexpr size_t KeyBytes = sizeof(TEntry::Key);
constexpr size_t MinSlice = 1 << 14;

// How one level of the sort reads the texts.
struct TLevel {
    size_t Depth;
    bool Fold;  // A..Z read as a..z
};

uint8_t ByteOf(char C, bool Fold) {
    return Fold && C >= 'A' && C <= 'Z' ? uint8_t(C - 'A' + 'a') : uint8_t(C);
}

uint64_t KeyAt(std::string_view Text, TLevel Level) {
    uint64_t Key = 0;
    for (size_t I = Level.Depth; I < Level.Depth + KeyBytes; ++I) {
        Key = Key << 8 | (I < Text.size() ? ByteOf(Text[I], Level.Fold) : 0);
    }
    return Key;
}

PPickItem ItemAt(const TCollection& List, uint32_t Index) {
    return static_cast<PPickItem>(List.At(int(Index)));
}

// Sets the keys of entries First to Last. Sorted entries name their items in no order, and
// each item and its text are apart: the items of the entries Ahead on, and then their texts,
// are fetched while the keys before them are made.
void SetKeysOf(std::span<TEntry> Entries, size_t First, size_t Last, const TCollection& List,
               TLevel Level) {
    constexpr size_t Ahead = 8;
    for (size_t I = First; I < Last; ++I) {
        if (I + 2 * Ahead < Last) __builtin_prefetch(ItemAt(List, Entries[I + 2 * Ahead].Index));
        if (I + Ahead < Last) __builtin_prefetch(ItemAt(List, Entries[I + Ahead].Index)->Text);
        Entries[I].SetKey(KeyAt(StrView(ItemAt(List, Entries[I].Index)->Text), Level));
    }
}

void SetKeys(TWorkerPool& Pool, std::span<TEntry> Entries, const TCollection& List, TLevel Level,
             unsigned Threads) {
    InSlices(Pool, Entries.size(), Threads, MinSlice,
             [&](size_t First, size_t Last) { SetKeysOf(Entries, First, Last, List, Level); });
}

// Equal keys keep the old order, which is the order of equal texts.
constexpr auto ByKey = [](const TEntry& A, const TEntry& B) {
    const uint64_t KeyA = A.KeyValue(), KeyB = B.KeyValue();
    return KeyA != KeyB ? KeyA < KeyB : A.Index < B.Index;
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

void SortLevel(TWorkerPool& Pool, std::span<TEntry> Entries, const TCollection& List, TLevel Level,
               unsigned Threads);

// Sorted is sorted by keys read at Level: sorts each run of equal keys by what follows. On
// several threads the runs larger than a thread's share go on one after the other on all of
// them, the others in slices, each slice on a thread.
void SortRuns(TWorkerPool& Pool, std::span<TEntry> Sorted, const TCollection& List, TLevel Level,
              unsigned Threads) {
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
void SortLevel(TWorkerPool& Pool, std::span<TEntry> Entries, const TCollection& List, TLevel Level,
               unsigned Threads) {
    SetKeys(Pool, Entries, List, Level, Threads);
    ParallelSort(Pool, Entries, ByKey, Threads);
    SortRuns(Pool, Entries, List, Level, Threads);
}

// Sorts Entries by whole texts in natural order, equal texts by their old index.
void SortNatural(TWorkerPool& Pool, std::span<TEntry> Entries, const TCollection& List,
                 unsigned Threads) {
    const auto Less = [&List](const TEntry& A, const TEntry& B) {
        const int Order = CompareTexts(StrView(ItemAt(List, A.Index)->Text),
                                       StrView(ItemAt(List, B.Index)->Text), TTextOrder::Natural);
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
void PlaceItems(TWorkerPool& Pool, std::span<TEntry> Sorted, TCollection& List, unsigned Threads) {
    InSlices(Pool, Sorted.size(), Threads, MinSlice, [&](size_t First, size_t Last) {
        for (size_t I = First; I < Last; ++I) {
            Sorted[I].SetItem(ItemAt(List, Sorted[I].Index));
        }
    });
    InSlices(Pool, Sorted.size(), Threads, MinSlice, [&](size_t First, size_t Last) {
        for (size_t I = First; I < Last; ++I) List.AtPut(int(I), Sorted[I].Item());
    });
}

}  // namespace

int SortByText(TCollection& List, std::span<const uint32_t> Named, TTextOrder Order,
               TWorkerPool& Pool) {
    if (Order == TTextOrder::Input) return Named.empty() ? -1 : int(Named.front());
    const unsigned Threads = Pool.MaxWorkers();
    const size_t N = size_t(List.Count);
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
