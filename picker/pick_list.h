// The pick list of the items: pick items made from blocks of input on worker threads while
// more is read, then sorted into a TPickCollection; and what is written back once it closes.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <picklist/picklist/pick_item.h>
#include <picklist/platform/system/worker_pool.h>

#include "picker/input_blocks.h"
#include "picker/line_store.h"

namespace tui::picker {

struct TItemRules {
    std::string_view Delimiter;
    bool Multi = false;
    bool SelectAll = false;
    std::span<const std::string> Selected;  // Texts to mark (Multi) or to focus
    TTextOrder Order = TTextOrder::NoCase;
};

struct TPickList {
    // Items in the rules' Order, equal Texts in input order; empty items are left out. Each
    // Text is a blank and then the text shown, so that a check mark hides no character. Marked
    // as the rules say when Multi.
    std::unique_ptr<TPickCollection> List;
    // The Values that differ from the Texts the items show, one store a block of input. An
    // item with a payload names its Value there; the Value of any other item is its Text.
    std::deque<TLineStore> Values;
    int32_t Focus = 0;          // the first item that a --selected Text named, else 0
    int LongestWidth = 0;       // display columns of the widest shown text
    size_t Blanks = MaxStrLen;  // that every shown text taken so far begins with
    int32_t Marked = 0;         // items taken so far that were made marked

    // The bytes to write for Item, an item of List: its original Value.
    std::string_view ValueOf(const TPickItem& Item) const;
};

// Makes the pick items of blocks of input, each block on a worker thread, while the caller
// reads on; then sorts them into the pick list.
class TPickListBuilder {
public:
    // What the rules refer to must outlive the builder. Start starts its threads (tests: one
    // that fails leaves the items to be made when the caller waits on Pool()).
    explicit TPickListBuilder(const TItemRules& ARules, TWorkerPool::TThreadStarter Start = {});

    // The items of Block, after those of the blocks added before. Each ends with Separator,
    // but the last may lack it.
    void Add(TBlock Block, char Separator);
    // The items made so far.
    size_t Count() const { return Made.load(); }
    // Waits for the blocks' items, then sorts them into the list. Call it once, and not after
    // TakeMade.
    TPickList Finish();
    // Hands out the items of the blocks made since the last call that follow those taken (of
    // the blocks added before the call), in input order, for Into's list: their Values join
    // Into.Values, Into.LongestWidth grows, Into.Blanks and Into.Marked follow. May run while
    // another thread adds blocks.
    std::vector<PPickItem> TakeMade(TPickList& Into);
    // Puts New, items that TakeMade handed out, into List (in the rules' order) in order,
    // each after the items already there that compare equal, on the workers. Returns the new
    // index of the item that was at Focused (-1 for -1).
    int JoinItems(TPickCollection& List, std::vector<PPickItem> New, int Focused);
    // Every block added has been taken by TakeMade.
    bool AllTaken() const;
    // The items of every block added have been made.
    bool AllMade() const;
    // The threads that make and sort the items, for other work on them.
    TWorkerPool& Pool() { return Workers; }
    // The items made that TakeMade has not handed out yet.
    size_t Waiting() const { return Made.load() - TakenItems; }

private:
    // The items of one block, made on a worker thread.
    struct TBatch {
        TBlock Input;                  // until its items are made
        std::vector<PPickItem> Items;  // in input order; owned until Finish takes them
        std::vector<uint32_t> Named;   // indices in Items of the items a Selected Text named
        TLineStore Values;
        int LongestWidth = 0;
        size_t Blanks = MaxStrLen;  // that every shown text of the block begins with
        int32_t Marked = 0;
        std::atomic<bool> Ready = false;  // its items are made

        TBatch() = default;
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;
        ~TBatch();
    };

    // Makes the items of the block of Batch, the block Number.
    void Make(TBatch& Batch, uint32_t Number, char Separator);
    // Adds the item of Line, which is not empty, to Batch: an empty text part shows the line.
    void AddItem(TBatch& Batch, uint32_t Number, std::string_view Line, std::string& Scratch,
                 std::string& Shown);

    const TItemRules Rules;
    const std::unordered_set<std::string_view> Named;
    mutable std::mutex BatchesLock;  // for Batches itself while blocks are added and taken
    std::deque<TBatch> Batches;
    size_t Taken = 0;                    // batches that TakeMade handed out
    std::atomic<size_t> TakenItems = 0;  // their items
    std::atomic<size_t> Made = 0;
    std::atomic<size_t> ReadyBatches = 0;  // batches whose items are made
    TWorkerPool Workers;  // last: it ends, and its jobs with it, before the batches go
};

// The items to write: with Multi the marked items in list order, or the Focused one when none
// is marked; without Multi the Focused one.
std::vector<const TPickItem*> ChosenItems(const TCollection& List, bool Multi, int Focused);

// The Values of the chosen items, each ended by a newline, or by NUL with Print0.
std::string FormOutput(const TPickList& Items, std::span<const TPickItem* const> Chosen,
                       bool Print0);

}  // namespace tui::picker
