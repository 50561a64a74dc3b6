// TCollection, a growable array of untyped items, and TSortedCollection, kept in key order.
#pragma once

#include <cstdint>
#include <memory>

#include <picklist/framework/objects/stream.h>
#include <picklist/platform/export.h>

namespace tui {

class TCollection;
class TSortedCollection;
using PCollection = TCollection*;
using PSortedCollection = TSortedCollection*;

// Items are untyped pointers at indices 0 .. Count - 1. The collection owns its items: the
// ones it frees go through FreeItem. An index outside the items throws std::out_of_range
// ("collection index out of range"), and growing beyond INT_MAX items std::overflow_error;
// either leaves the collection as it was.
//
// A class that overrides FreeItem calls FreeAll() in its destructor: a base destructor
// cannot reach the override.
//
// On a stream a collection is: int32 Count, int32 Delta (little-endian), then Count items in
// index order as PutItem writes them.
class TUI_API TCollection {
public:
    // Capacity ALimit; when full the array grows by max(ADelta, Count / 2, 1) items.
    TCollection(int ALimit, int ADelta);
    virtual ~TCollection() = default;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    // Does nothing: an untyped item has no known way to be released.
    virtual void FreeItem(void* Item);
    // Reads one item. This base has no item format: it sets stError and returns null.
    virtual void* GetItem(TStream& S);
    // The index of Item, or -1.
    virtual int IndexOf(void* Item);
    // Appends Item and takes it over.
    virtual void Insert(void* Item);
    // Writes one item. This base has no item format: it sets stError.
    virtual void PutItem(TStream& S, void* Item);
    // Sets the capacity to exactly ALimit, or to Count when ALimit is smaller.
    virtual void SetLimit(int ALimit);

    void* At(int Index) const {
        if (Index < 0 || Index >= Count) IndexError();
        return Items[Index];
    }
    // Index may be Count (append).
    void AtInsert(int Index, void* Item);
    // Removes the item at Index without freeing it.
    void AtDelete(int Index);
    // Removes the item at Index and frees it.
    void AtFree(int Index);
    // Replaces the item at Index; the old one is neither freed nor returned.
    void AtPut(int Index, void* Item);
    // Removes Item and frees it; an Item not present is the index error.
    void Free(void* Item);
    // Frees every item in index order, then empties the collection.
    void FreeAll();
    // Empties the collection without freeing the items.
    void DeleteAll();

    template <class TAction>
    void ForEach(TAction&& Action) const {
        for (int I = 0; I < Count; ++I) Action(Items[I]);
    }
    // The first item for which Test holds, or null.
    template <class TTest>
    void* FirstThat(TTest&& Test) const {
        for (int I = 0; I < Count; ++I) {
            if (Test(Items[I])) return Items[I];
        }
        return nullptr;
    }

    // Replaces the items with those of S (freeing the old ones). On a read error the items
    // read in full are kept and the rest are dropped.
    void Load(TStream& S);
    void Store(TStream& S);

    // Read-only outside the collection. 0 <= Count <= Limit; Delta >= 0.
    int Count = 0;
    int Limit = 0;
    int Delta = 0;
    // Goes up with every insertion and deletion, so that what is known of the items can be
    // kept until they change. AtPut leaves it (threads may fill distinct indices at once).
    uint64_t Changes = 0;

protected:
    std::unique_ptr<void*[]> Items;

private:
    // Throws std::out_of_range for an index outside the items.
    [[noreturn]] static void IndexError();
    void Grow();
};

// Items in ascending Compare order of their keys. While Duplicates is false no two items
// have equal keys.
class TUI_API TSortedCollection : public TCollection {
public:
    TSortedCollection(int ALimit, int ADelta);

    // Finds the key of Item by binary search, then the pointer among equal keys.
    int IndexOf(void* Item) override;
    // Places Item where Search puts its key; one whose key sorts after the last item's goes
    // to the end without a search. While Duplicates is false an item whose key is already
    // present is not taken: it stays the caller's.
    void Insert(void* Item) override;

    // Negative, zero or positive as Key1 sorts before, with or after Key2.
    virtual int Compare(void* Key1, void* Key2) = 0;
    // The item itself.
    virtual void* KeyOf(void* Item);
    // Binary search: Index is the first index whose key is not less than Key (Count when
    // none); true when that key equals Key.
    virtual bool Search(void* Key, int& Index);

    bool Duplicates = false;
};

}  // namespace tui
