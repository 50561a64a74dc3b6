// Building the pick list: shown texts, a sort by key prefix, appending in order; the output.
#include "picker/pick_list.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <thread>
#include <unordered_set>

#include "picker/parallel_sort.h"
#include "picker/shown_text.h"

namespace tui::picker {

namespace {

// One item while the list is built: its shown text as the pick item will hold it and a key,
// 8 bytes of that text from some depth as a big-endian number, zero padded. A shown text holds
// no NUL, so the padding sorts a text before every longer one that it starts.
struct TEntry {
    uint64_t Key;
    const char* Text;
    uint32_t Line;
    uint8_t Length;
    bool Named;  // its Text is one of the --selected ones
};
constexpr size_t KeyBytes = sizeof(TEntry::Key);

void SetKey(TEntry& E, size_t Depth) {
    uint64_t Key = 0;
    for (size_t I = Depth; I < Depth + KeyBytes; ++I) {
        Key = Key << 8 | (I < E.Length ? uint8_t(E.Text[I]) : 0);
    }
    E.Key = Key;
}

size_t WorkerThreads() {
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

// Equal keys keep input order, which is the order of equal texts.
bool ByKey(const TEntry& A, const TEntry& B) {
    return A.Key != B.Key ? A.Key < B.Key : A.Line < B.Line;
}

// Sorted holds entries sorted by their keys at Depth: sorts each run of equal keys whose texts
// go on by the bytes that follow, one key at a time (each text is read once per level rather
// than once per comparison).
void SortRuns(std::span<TEntry> Sorted, size_t Depth) {
    for (size_t I = 0, J; I < Sorted.size(); I = J) {
        // Texts with equal keys that end within them are equal; those that go on sort after.
        size_t Longest = Sorted[I].Length;
        for (J = I + 1; J < Sorted.size() && Sorted[J].Key == Sorted[I].Key; ++J) {
            Longest = std::max<size_t>(Longest, Sorted[J].Length);
        }
        if (J - I < 2 || Longest <= Depth + KeyBytes) continue;
        const std::span<TEntry> Run = Sorted.subspan(I, J - I);
        for (TEntry& E : Run) SetKey(E, Depth + KeyBytes);
        std::sort(Run.begin(), Run.end(), ByKey);
        SortRuns(Run, Depth + KeyBytes);
    }
}

// The collection's order (unsigned bytes, a proper prefix first), equal texts in input order.
void SortEntries(std::vector<TEntry>& Entries) {
    for (TEntry& E : Entries) SetKey(E, 0);
    ParallelSort(Entries, ByKey);
    // The runs of equal first keys, in slices cut between runs, one thread a slice.
    const size_t Slices = WorkerThreads();
    std::vector<std::jthread> Workers;
    for (size_t S = 0, Start = 0; S < Slices && Start < Entries.size(); ++S) {
        size_t End = std::max(Start, Entries.size() * (S + 1) / Slices);
        while (End < Entries.size() && End > 0 && Entries[End].Key == Entries[End - 1].Key) ++End;
        Workers.emplace_back([&Entries, Start, End] {
            SortRuns(std::span(Entries).subspan(Start, End - Start), 0);
        });
        Start = End;
    }
}

// The shown texts of all items, as the pick items will hold them, in input order. Escaped
// texts live in Escaped, whose elements never move.
std::vector<TEntry> EntriesOf(const TLineStore& Store, const TItemRules& Rules,
                              std::deque<std::string>& Escaped, int& LongestWidth) {
    const std::unordered_set<std::string_view> Named(Rules.Selected.begin(),
                                                     Rules.Selected.end());
    std::vector<TEntry> Entries;
    Entries.reserve(Store.Count());
    std::string Scratch;
    for (size_t I = 0; I < Store.Count(); ++I) {
        const std::string_view Text = SplitItem(Store[I], Rules.Delimiter).Text;
        std::string_view Shown = ShownText(Text, Scratch);
        if (Shown.empty()) continue;
        if (Shown.data() == Scratch.data()) Shown = Escaped.emplace_back(Scratch);
        Shown = Shown.substr(0, CutLength(Shown));
        LongestWidth = std::max(LongestWidth, ShownWidth(Shown));
        const bool IsNamed = !Named.empty() && Named.contains(Text);
        Entries.push_back({0, Shown.data(), uint32_t(I), uint8_t(Shown.size()), IsNamed});
    }
    return Entries;
}

// Runs Work(First, Last) on slices of [0, N), one thread a slice.
template <class TWork>
void InSlices(size_t N, TWork Work) {
    const size_t Slices = std::clamp<size_t>(N >> 16, 1, WorkerThreads());
    std::vector<std::jthread> Workers;
    for (size_t S = 0; S < Slices; ++S) {
        Workers.emplace_back([&Work, First = N * S / Slices, Last = N * (S + 1) / Slices] {
            Work(First, Last);
        });
    }
}

}  // namespace

TPickList BuildPickList(const TLineStore& Store, const TItemRules& Rules) {
    TPickList Result;
    std::deque<std::string> Escaped;
    std::vector<TEntry> Entries = EntriesOf(Store, Rules, Escaped, Result.LongestWidth);
    SortEntries(Entries);

    // The items are made in threads, then appended in order: already in the collection's
    // order, they need no search.
    std::vector<PPickItem> Items(Entries.size());
    InSlices(Entries.size(), [&](size_t First, size_t Last) {
        for (size_t I = First; I < Last; ++I) {
            const TEntry& E = Entries[I];
            Items[I] = NewPickItem({E.Text, E.Length});
            Items[I]->Selected = Rules.Multi && (Rules.SelectAll || E.Named);
        }
    });
    Result.List = std::make_unique<TPickCollection>(std::max(int(Items.size()), 1), 16);
    for (PPickItem Item : Items) Result.List->AtInsert(Result.List->Count, Item);
    Result.Lines.reserve(Entries.size());
    for (const TEntry& E : Entries) Result.Lines.push_back(E.Line);
    const auto Named = std::find_if(Entries.begin(), Entries.end(),
                                    [](const TEntry& E) { return E.Named; });
    Result.Focus = Named == Entries.end() ? 0 : int32_t(Named - Entries.begin());
    return Result;
}

std::vector<uint32_t> ChosenItems(const TCollection& List, std::span<const uint32_t> Lines,
                                  bool Multi, int Focused) {
    std::vector<uint32_t> Chosen;
    if (Multi) {
        for (int I = 0; I < List.Count; ++I) {
            if (static_cast<PPickItem>(List.At(I))->Selected) Chosen.push_back(Lines[I]);
        }
    }
    if (Chosen.empty() && Focused >= 0 && Focused < List.Count) Chosen.push_back(Lines[Focused]);
    return Chosen;
}

std::string FormOutput(const TLineStore& Store, std::span<const uint32_t> Chosen,
                       std::string_view Delimiter, bool Print0) {
    std::string Out;
    for (uint32_t Line : Chosen) {
        Out.append(SplitItem(Store[Line], Delimiter).Value);
        Out.push_back(Print0 ? '\0' : '\n');
    }
    return Out;
}

}  // namespace tui::picker
