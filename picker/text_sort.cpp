// SortByText: 12 bytes of each text (case folded for NoCase) as a number, sorted in place; runs
// of equal numbers sorted by the next 12 bytes, level by level, so that each text is read once
// a level rather than once a comparison; texts equal once folded sorted again by their bytes.
// Large runs go on every thread, small ones a slice of them per thread. Natural order compares
// whole texts.
#include "picker/text_sort.h"

#include <algorithm>
#include <array>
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
constexpr size_t MinParallelSort = 1 << 16;  // smaller, ParallelSort uses one thread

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

constexpr uint64_t Ones = ~uint64_t(0) / 255;  // 0x01 in each byte

// The Bytes bytes of Text from From on, which it holds, as a big-endian number: read as one
// word, the letters A..Z of each byte folded at once.
template <class TWord>
TWord WordAt(std::string_view Text, size_t From, bool Fold) {
    uint64_t Word = 0;
    std::memcpy(&Word, Text.data() + From, sizeof(TWord));
    if (Fold) {
        const uint64_t Low7 = Word & Ones * 0x7F;
        const uint64_t Upper =
            ((Low7 + Ones * (0x80 - 'A')) ^ (Low7 + Ones * (0x80 - 'Z' - 1))) & ~Word & Ones * 0x80;
        Word |= Upper >> 2;  // 0x80 >> 2 is the bit that makes A a
    }
    return sizeof(TWord) == 8 ? TWord(__builtin_bswap64(Word))
                              : TWord(__builtin_bswap32(uint32_t(Word)));
}

void SetKey(TEntry& Entry, std::string_view Text, TLevel Level) {
    if (Level.Depth + KeyBytes <= Text.size()) {
        Entry.High = WordAt<uint64_t>(Text, Level.Depth, Level.Fold);
        Entry.Low = WordAt<uint32_t>(Text, Level.Depth + HighBytes, Level.Fold);
        return;
    }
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

// The byte D of an entry's key, 0 the first.
uint8_t KeyByte(const TEntry& Entry, size_t D) {
    return D < HighBytes ? uint8_t(Entry.High >> (8 * (HighBytes - 1 - D)))
                         : uint8_t(Entry.Low >> (8 * (KeyBytes - 1 - D)));
}

// Sorts Entries, whose keys are equal before their byte D, as ByKey does: in place by byte D
// (the entries of each byte value are counted, then swapped into their part), then each part
// by the bytes that follow; small parts, and equal keys, by comparing.
void SortByKeyFrom(std::span<TEntry> Entries, size_t D) {
    constexpr size_t MinCounted = 64;
    if (Entries.size() < MinCounted || D == KeyBytes) {
        std::sort(Entries.begin(), Entries.end(), ByKey);
        return;
    }
    std::array<size_t, 256> Count{};
    for (const TEntry& Entry : Entries) ++Count[KeyByte(Entry, D)];
    if (Count[KeyByte(Entries[0], D)] == Entries.size()) {
        SortByKeyFrom(Entries, D + 1);
        return;
    }
    std::array<size_t, 257> Start{};
    for (size_t B = 0; B < 256; ++B) Start[B + 1] = Start[B] + Count[B];
    std::array<size_t, 256> Next;
    std::copy_n(Start.begin(), 256, Next.begin());
    for (size_t B = 0; B < 256; ++B) {
        while (Next[B] < Start[B + 1]) {
            const uint8_t Byte = KeyByte(Entries[Next[B]], D);
            if (Byte == B) {
                ++Next[B];
            } else {
                std::swap(Entries[Next[B]], Entries[Next[Byte]++]);
            }
        }
    }
    for (size_t B = 0; B < 256; ++B) {
        if (Count[B] > 1) SortByKeyFrom(Entries.subspan(Start[B], Count[B]), D + 1);
    }
}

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
    if (Threads < 2 || Entries.size() < MinParallelSort) {
        SortByKeyFrom(Entries, 0);
    } else {
        ParallelSort(Pool, Entries, ByKey, Threads);
    }
    SortRuns(Pool, Entries, List, Level, Threads);
}

// The first level of a large sort puts the entries in buckets by two bytes of their texts: the
// two after the first when all texts share their first byte (a pick item's text begins with a
// blank), else the first two.
constexpr size_t Buckets = size_t(1) << 16;

size_t BucketOf(std::string_view Text, size_t From, bool Fold) {
    return size_t(BytesAt(Text, From, 2, Fold));
}

// Counts the buckets of the texts of each slice of List read from From, Buckets counts a slice.
// False when From is 1 and the texts do not all begin with the same byte.
bool CountBuckets(TWorkerPool& Pool, std::span<const PPickItem> List, size_t Slices, size_t From,
                  bool Fold, std::vector<uint32_t>& Counts) {
    const size_t N = List.size();
    const uint64_t Shared = BytesAt(StrView(List[0]->Text), 0, 1, Fold);
    std::vector<char> Differs(Slices);
    Counts.assign(Slices * Buckets, 0);
    InParallel(Pool, Slices, unsigned(Slices), [&](size_t S) {
        uint32_t* Count = &Counts[S * Buckets];
        bool Differ = false;
        for (size_t I = N * S / Slices; I < N * (S + 1) / Slices; ++I) {
            const std::string_view Text = StrView(List[I]->Text);
            Differ |= BytesAt(Text, 0, 1, Fold) != Shared;
            ++Count[BucketOf(Text, From, Fold)];
        }
        Differs[S] = char(Differ);
    });
    return From == 0 || std::find(Differs.begin(), Differs.end(), 1) == Differs.end();
}

// Sorts each bucket of Sorted (bucket B is [Bounds[B], Bounds[B + 1]), its keys equal before
// byte KeyFrom) by key: buckets larger than a thread's share one after the other on every
// thread, the others in slices.
void SortBuckets(TWorkerPool& Pool, std::span<TEntry> Sorted, const std::vector<size_t>& Bounds,
                 size_t KeyFrom, unsigned Threads) {
    const size_t Share = std::max(Sorted.size() / Threads, MinSlice);
    const auto Bucket = [&](size_t B) {
        return Sorted.subspan(Bounds[B], Bounds[B + 1] - Bounds[B]);
    };
    std::vector<std::pair<size_t, size_t>> Slices;  // buckets [first, last)
    std::vector<size_t> Large;
    size_t Start = 0;
    for (size_t B = 0; B < Buckets; ++B) {
        if (Bucket(B).size() > Share) {
            if (B > Start) Slices.emplace_back(Start, B);
            Large.push_back(B);
            Start = B + 1;
        } else if (Bounds[B + 1] - Bounds[Start] >= Share) {
            Slices.emplace_back(Start, B + 1);
            Start = B + 1;
        }
    }
    if (Start < Buckets) Slices.emplace_back(Start, Buckets);
    InParallel(Pool, Slices.size(), Threads, [&](size_t S) {
        for (size_t B = Slices[S].first; B < Slices[S].second; ++B) {
            SortByKeyFrom(Bucket(B), KeyFrom);
        }
    });
    for (const size_t B : Large) ParallelSort(Pool, Bucket(B), ByKey, Threads);
}

// The first level of a large sort: each thread counts the buckets of a slice of the items, then
// makes their entries in their buckets' places, so that a bucket holds its entries in index
// order; each bucket then sorts by key, and the runs of equal keys by what follows.
void SortInBuckets(TWorkerPool& Pool, std::span<TEntry> Entries, std::span<const PPickItem> List,
                   bool Fold, unsigned Threads) {
    const size_t N = List.size();
    const size_t Slices = std::clamp<size_t>(N / MinSlice, 1, Threads);
    std::vector<uint32_t> Counts;
    size_t From = 1;
    if (!CountBuckets(Pool, List, Slices, From, Fold, Counts)) {
        From = 0;
        CountBuckets(Pool, List, Slices, From, Fold, Counts);
    }
    std::vector<size_t> Bounds(Buckets + 1);
    for (size_t B = 0, Place = 0; B < Buckets; ++B) {
        Bounds[B] = Place;
        for (size_t S = 0; S < Slices; ++S) {
            const uint32_t Count = Counts[S * Buckets + B];
            Counts[S * Buckets + B] = uint32_t(Place);
            Place += Count;
        }
    }
    Bounds[Buckets] = N;
    const TLevel Level{0, Fold};
    InParallel(Pool, Slices, unsigned(Slices), [&](size_t S) {
        constexpr size_t Ahead = 16;
        uint32_t* Place = &Counts[S * Buckets];
        const size_t Last = N * (S + 1) / Slices;
        for (size_t I = N * S / Slices; I < Last; ++I) {
            if (I + Ahead < Last) PrefetchPickItem(List[I + Ahead]);
            const std::string_view Text = StrView(List[I]->Text);
            TEntry& Entry = Entries[Place[BucketOf(Text, From, Fold)]++];
            SetKey(Entry, Text, Level);
            Entry.Index = uint32_t(I);
        }
    });
    SortBuckets(Pool, Entries, Bounds, From + 2, Threads);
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
    const bool Fold = Order == TTextOrder::NoCase;
    if (Order != TTextOrder::Natural && N >= Buckets) {
        SortInBuckets(Pool, Sorted, List, Fold, Threads);
    } else {
        InSlices(Pool, N, Threads, MinSlice, [&](size_t First, size_t Last) {
            for (size_t I = First; I < Last; ++I) Sorted[I].Index = uint32_t(I);
        });
        if (Order == TTextOrder::Natural) {
            SortNatural(Pool, Sorted, List, Threads);
        } else {
            SortLevel(Pool, Sorted, List, {0, Fold}, Threads);
        }
    }
    const int Focus = FirstNamed(Sorted, Named);
    PlaceItems(Pool, Sorted, List, Threads);
    return Focus;
}

}  // namespace tui::picker
