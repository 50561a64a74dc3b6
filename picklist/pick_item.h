// TPickItem, one entry of a pick list, and TPickCollection, pick items sorted by Text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/framework/objects/collection.h>
#include <picklist/framework/objects/strings.h>
#include <picklist/picklist/text_order.h>
#include <picklist/platform/export.h>
#include <picklist/platform/system/worker_pool.h>

namespace tui {

// A plain heap record, allocated zero-filled (new TPickItem{}) and released with
// DisposePickItem. It owns its two strings and its payload block (new uint8_t[DataSize]).
// NewPickItem makes the record and the three in one block: a field that points into the
// block is released with it. To replace such a field, point it at a new block without
// releasing the old bytes; DisposePickItem frees the new one.
struct TUI_API TPickItem {
    PString Text;   // never null in a list; first field, so an item is a key (see Compare)
    PString Value;  // null when empty
    void* Data;     // null exactly when DataSize is 0
    uint16_t DataSize;
    uint8_t Selected;  // the check mark: non-zero is marked
    // The bytes of the block after the record (in what was padding): 0 for a record alone.
    uint32_t Tail;
};
static_assert(sizeof(TPickItem) == 3 * sizeof(void*) + 8, "TPickItem keeps its size");
using PPickItem = TPickItem*;

// A new item owning copies of the strings (cut to 255) and of the payload (cut to 65535
// bytes), all in one block of exactly the size they need.
TUI_API PPickItem NewPickItem(std::string_view AText, std::string_view AValue = {},
                              std::span<const uint8_t> AData = {});
// Releases the strings, the payload and the record. Accepts null.
TUI_API void DisposePickItem(PPickItem Item);
// Releases what Dest owns, then makes it a deep copy of Source: its own Text, Value and
// payload block, and Source's mark.
TUI_API void CopyPickItem(TPickItem& Dest, const TPickItem& Source);

TUI_API std::ostream& operator<<(std::ostream& Os, const TPickItem& Item);

// Starts fetching the record of Item and the first bytes of a Text that follows it in its
// block, for a pass over items that lie in no order in memory.
inline void PrefetchPickItem(const TPickItem* Item) {
    __builtin_prefetch(Item);
    __builtin_prefetch(reinterpret_cast<const char*>(Item) + 64);
}

class TPickCollection;
using PPickCollection = TPickCollection*;

// Keys are addresses of PString slots; KeyOf gives the item itself, its Text slot. Equal
// texts are refused until Duplicates is set. Order says how Texts compare; in Input order
// Insert appends and Search and IndexOf look through the items in turn. One item on a stream: Text
// and Value as ReadStr strings, Selected (1 byte), DataSize (2 bytes, little-endian), then the
// payload.
class TUI_API TPickCollection : public TSortedCollection {
public:
    using TSortedCollection::TSortedCollection;
    ~TPickCollection() override;

    void FreeItem(void* Item) override;
    int IndexOf(void* Item) override;
    void Insert(void* Item) override;
    // Always returns an item that is safe to free. Once the stream fails the payload is
    // dropped (Data null, DataSize 0).
    void* GetItem(TStream& S) override;
    void PutItem(TStream& S, void* Item) override;
    // CompareTexts of the two strings in Order: -1, 0 or 1. A null string compares as empty.
    int Compare(void* Key1, void* Key2) override;
    // In Input order: the first item whose key compares equal to Key, else Count.
    bool Search(void* Key, int& Index) override;

    // The blanks that begin every item's Text (0 without items): what NoteSharedBlanks said
    // while the items are as they were then (see Changes), else found by one pass over them
    // and kept for as long.
    size_t SharedBlanks();
    // For a builder that saw every Text: the blanks that all of them begin with.
    void NoteSharedBlanks(size_t Blanks);
    // Takes over Items (in input order), sorts them and merges them in: each goes after the
    // items already there that compare equal (in Input order: after all of them). Returns the
    // new index of the item that was at Index (-1 for -1).
    int MergeItems(std::vector<PPickItem> NewItems, int Index);
    // MergeItems for items already in the collection's order, equal ones in input order;
    // with a Pool, a long merge in slices on its threads.
    int MergeSortedItems(std::vector<PPickItem> NewItems, int Index, TWorkerPool* Pool = nullptr);

    TTextOrder Order = TTextOrder::Bytes;
    // Why the collection has no items (a folder that cannot be read, say), shown by a pick
    // list box in place of "<empty>"; empty for the usual text.
    std::string EmptyNote;
    // Why the items stop short of the whole (a folder that could not be read to the end),
    // shown by a pick list box after its last item; empty when they do not.
    std::string EndNote;

private:
    size_t Blanks = 0;
    uint64_t BlanksChanges = 0;  // Changes when Blanks was known
    bool BlanksKnown = false;
};

// The blanks that Text begins with.
TUI_API size_t LeadingBlanks(std::string_view Text);
// A collection (in Bytes order, Duplicates set) of one item for each of Values: its Value the
// value, its Text TextPrefix and the value (" " makes room for the check mark of a
// multi-select list). Values whose Text would be empty are left out.
TUI_API std::unique_ptr<TPickCollection> MakePickList(
    std::initializer_list<std::string_view> Values, std::string_view TextPrefix = {});
TUI_API std::unique_ptr<TPickCollection> MakePickList(const std::vector<std::string>& Values,
                                                      std::string_view TextPrefix = {});

}  // namespace tui
