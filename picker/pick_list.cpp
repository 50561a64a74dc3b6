// Building the pick list: the items of each block of input with their shown texts and the
// Values that differ, then all of them in one collection, sorted; the output.
#include "picker/pick_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "picker/heap_tuning.h"
#include "picker/parallel_sort.h"
#include "picker/shown_text.h"
#include "picker/text_sort.h"

namespace tui::picker {

namespace {

// The payload of an item whose Value differs from its Text: where its Value is stored.
struct TValueRef {
    // The block's number, which is also its place in TPickList::Values, since TakeMade and Finish
    // both append the stores in block order.
    uint32_t Store;
    uint32_t Index;
};

// The span points into Ref itself and is good only while Ref lives; the temporary that AddItem
// passes lasts until its NewPickItem statement ends.
std::span<const uint8_t> BytesOf(const TValueRef& Ref) {
    return {reinterpret_cast<const uint8_t*>(&Ref), sizeof(Ref)};
}

}  // namespace

std::string_view TPickList::ValueOf(const TPickItem& Item) const {
    // Drops the blank that AddItem puts before each shown text.
    if (!Item.Data) return StrView(Item.Text).substr(1);
    TValueRef Ref;
    std::memcpy(&Ref, Item.Data, sizeof(Ref));
    return Values[Ref.Store][Ref.Index];
}

// Disposes only of items nobody took: TakeMade and Finish empty the vector once they have copied
// its pointers.
TPickListBuilder::TBatch::~TBatch() {
    for (PPickItem Item : Items) DisposePickItem(Item);
}

TPickListBuilder::TPickListBuilder(const TItemRules& ARules, TWorkerPool::TThreadStarter Start)
    : Rules(ARules),
      Named(ARules.Selected.begin(), ARules.Selected.end()),
      Workers(WorkerThreads(), std::move(Start)) {}

void TPickListBuilder::Add(TBlock Block, char Separator) {
    // The lock covers the append and the number that goes with it. Batch stays valid after the
    // unlock because a deque doesn't move its elements when it grows at the end.
    std::unique_lock Hold(BatchesLock);
    TBatch& Batch = Batches.emplace_back();
    const auto Number = uint32_t(Batches.size() - 1);
    Hold.unlock();
    Batch.Input = std::move(Block);
    Workers.Post([this, &Batch, Number, Separator] { Make(Batch, Number, Separator); });
}

void TPickListBuilder::Make(TBatch& Batch, uint32_t Number, char Separator) {
    std::string_view Input = Batch.Input.View();
    std::string Scratch, Shown;
    while (!Input.empty()) {
        // Without a further separator find gives npos, cut here to the rest of the input. "a\n\nb"
        // gives a, then End 0, which is skipped, then b, where the prefix removed is min(2, 1) =
        // 1.
        const size_t End = std::min(Input.find(Separator), Input.size());
        if (End > 0) AddItem(Batch, Number, Input.substr(0, End), Scratch, Shown);
        Input.remove_prefix(std::min(End + 1, Input.size()));
    }
    Batch.Input = {};
    // Made grows before Ready is set, so Waiting() can't subtract items not yet counted.
    // ReadyBatches comes last: once AllMade holds, TakeMade finds every batch ready.
    Made += Batch.Items.size();
    Batch.Ready = true;
    ++ReadyBatches;
}

std::vector<PPickItem> TPickListBuilder::TakeMade(TPickList& Into) {
    // The batches made of those added by now: a take that followed the workers would last as
    // long as they do while they are quick, with nothing shown meanwhile.
    std::vector<TBatch*> Ready;
    {
        // Stops at the first batch that isn't ready, to keep input order and the store numbers.
        // With 0 and 2 ready but not 1, only 0 is taken; 1 and 2 follow once 1 is made.
        std::lock_guard Hold(BatchesLock);
        while (Taken < Batches.size() && Batches[Taken].Ready) Ready.push_back(&Batches[Taken++]);
    }
    size_t Count = 0;
    for (const TBatch* Batch : Ready) Count += Batch->Items.size();
    std::vector<PPickItem> Items;
    Items.reserve(Count);
    for (TBatch* Batch : Ready) {
        Items.insert(Items.end(), Batch->Items.begin(), Batch->Items.end());
        // The caller owns the items from here; the swap also frees the vector's memory.
        std::vector<PPickItem>().swap(Batch->Items);
        Into.Values.push_back(std::move(Batch->Values));
        Into.LongestWidth = std::max(Into.LongestWidth, Batch->LongestWidth);
        Into.Blanks = std::min(Into.Blanks, Batch->Blanks);
        Into.Marked += Batch->Marked;
    }
    TakenItems += Items.size();
    return Items;
}

int TPickListBuilder::JoinItems(TPickCollection& List, std::vector<PPickItem> New, int Focused) {
    SortByText(New, {}, Rules.Order, Workers);
    return List.MergeSortedItems(std::move(New), Focused, &Workers);
}

bool TPickListBuilder::AllTaken() const {
    std::lock_guard Hold(BatchesLock);
    return Taken == Batches.size();
}

bool TPickListBuilder::AllMade() const {
    std::lock_guard Hold(BatchesLock);
    return ReadyBatches.load() == Batches.size();
}

void TPickListBuilder::AddItem(TBatch& Batch, uint32_t Number, std::string_view Line,
                               std::string& Scratch, std::string& Shown) {
    const TSplitItem Split = SplitItem(Line, Rules.Delimiter);
    const std::string_view Text = Split.Text.empty() ? Line : Split.Text;
    Shown.assign(1, ' ').append(ShownText(Text, Scratch));
    // Width and blanks are measured after this cut, on the text the item really shows.
    Shown.resize(CutLength(Shown));
    Batch.LongestWidth = std::max(Batch.LongestWidth, ShownWidth(Shown));
    Batch.Blanks = std::min(Batch.Blanks, LeadingBlanks(Shown));
    // An item whose Value is its Text needs no payload.
    PPickItem Item;
    // Compared with the text as shown, so one that ShownText changed or the cut shortened gets its
    // original stored for output.
    if (Split.Value == std::string_view(Shown).substr(1)) {
        Item = NewPickItem(Shown);
    } else {
        // Count() is read before Add, so it is the index the Value is about to get: the first one
        // stored for block 3 has {3, 0}.
        Item = NewPickItem(Shown, {}, BytesOf({Number, uint32_t(Batch.Values.Count())}));
        Batch.Values.Add(Split.Value);
    }
    const bool IsNamed = !Named.empty() && Named.contains(Text);
    if (IsNamed) Batch.Named.push_back(uint32_t(Batch.Items.size()));
    Item->Selected = Rules.Multi && (Rules.SelectAll || IsNamed);
    Batch.Marked += Item->Selected;
    Batch.Items.push_back(Item);
}

TPickList TPickListBuilder::Finish() {
    Workers.Wait();
    std::lock_guard Hold(BatchesLock);
    TPickList Result;
    std::vector<PPickItem> Items;
    Items.reserve(Made.load());
    std::vector<uint32_t> NamedItems;
    size_t Blanks = MaxStrLen;
    for (TBatch& Batch : Batches) {
        // Turns an index within the batch into one within Items, so it must precede the insert:
        // after 100 earlier items, 4 becomes 104.
        for (uint32_t I : Batch.Named) NamedItems.push_back(uint32_t(Items.size()) + I);
        Items.insert(Items.end(), Batch.Items.begin(), Batch.Items.end());
        std::vector<PPickItem>().swap(Batch.Items);
        Result.Values.push_back(std::move(Batch.Values));
        Result.LongestWidth = std::max(Result.LongestWidth, Batch.LongestWidth);
        Blanks = std::min(Blanks, Batch.Blanks);
    }
    Batches.clear();
    ReleaseFreedPages();
    Result.Focus = std::max(SortByText(Items, NamedItems, Rules.Order, Workers), 0);
    Result.List = std::make_unique<TPickCollection>(1, 16);
    TPickCollection& List = *Result.List;
    List.Order = Rules.Order;
    // Noted before Items is moved away. With no items Blanks would still be MaxStrLen, so 0 is
    // passed instead.
    const bool Any = !Items.empty();
    List.MergeSortedItems(std::move(Items), -1, &Workers);
    List.NoteSharedBlanks(Any ? Blanks : 0);
    return Result;
}

std::vector<const TPickItem*> ChosenItems(const TCollection& List, bool Multi, int Focused) {
    std::vector<const TPickItem*> Chosen;
    if (Multi) {
        for (int I = 0; I < List.Count; ++I) {
            const auto* Item = static_cast<const TPickItem*>(List.At(I));
            if (Item->Selected) Chosen.push_back(Item);
        }
    }
    // The range check leaves the result empty for a Focused of -1 or an empty list.
    if (Chosen.empty() && Focused >= 0 && Focused < List.Count) {
        Chosen.push_back(static_cast<const TPickItem*>(List.At(Focused)));
    }
    return Chosen;
}

std::string FormOutput(const TPickList& Items, std::span<const TPickItem* const> Chosen,
                       bool Print0) {
    std::string Out;
    for (const TPickItem* Item : Chosen) {
        Out.append(Items.ValueOf(*Item));
        Out.push_back(Print0 ? '\0' : '\n');
    }
    return Out;
}

}  // namespace tui::picker
