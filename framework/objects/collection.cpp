// TCollection, a growable array of untyped items, and TSortedCollection, kept in key order.
#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

#include <picklist/framework/objects/collection.h>

namespace tui {

namespace {

// Stores untyped pointers in an array that grows on demand, and on top of that keeps a variant
// ordered by key. Insertions end in AtInsert, which grows the array when Count reaches Limit;
// Changes goes up whenever items are added or removed. What an item is stays with derived classes:
// by default FreeItem does nothing, and GetItem and PutItem report a stream error. The sorted
// variant finds positions by binary search, which works only while the items stay in Compare
// order.
constexpr char IndexOutOfRange[] = "collection index out of range";

// Index must lie in 0 .. Last.
void CheckIndex(int Index, int Last) {
    if (Index < 0 || Index > Last) throw std::out_of_range(IndexOutOfRange);
}

}  // namespace

TCollection::TCollection(int ALimit, int ADelta) : Delta(std::max(ADelta, 0)) {
    SetLimit(ALimit);
}

void TCollection::FreeItem(void* /*Item*/) {}

void* TCollection::GetItem(TStream& S) {
    S.Error(stError, 0);
    return nullptr;
}

int TCollection::IndexOf(void* Item) {
    for (int I = 0; I < Count; ++I) {
        if (Items[I] == Item) return I;
    }
    return -1;
}

void TCollection::Insert(void* Item) {
    AtInsert(Count, Item);
}

void TCollection::PutItem(TStream& S, void* /*Item*/) {
    S.Error(stError, 0);
}

void TCollection::SetLimit(int ALimit) {
    // The limit cannot drop below Count, so shrinking loses no items.
    ALimit = std::max(ALimit, Count);
    if (ALimit == Limit) return;
    auto NewItems = std::make_unique_for_overwrite<void*[]>(ALimit);
    if (Count > 0) std::memcpy(NewItems.get(), Items.get(), sizeof(void*) * Count);
    Items = std::move(NewItems);
    Limit = ALimit;
}

void TCollection::IndexError() {
    throw std::out_of_range(IndexOutOfRange);
}

void TCollection::AtInsert(int Index, void* Item) {
    CheckIndex(Index, Count);
    // Growing comes before the shift, so if it throws, the items are unchanged.
    if (Count == Limit) Grow();
    std::memmove(&Items[Index + 1], &Items[Index], sizeof(void*) * (Count - Index));
    Items[Index] = Item;
    ++Count;
    ++Changes;
}

void TCollection::AtDelete(int Index) {
    CheckIndex(Index, Count - 1);
    --Count;
    ++Changes;
    // Count is already reduced, so deleting index 2 of 5 moves 4 - 2 = 2 pointers.
    std::memmove(&Items[Index], &Items[Index + 1], sizeof(void*) * (Count - Index));
}

void TCollection::AtFree(int Index) {
    void* Item = At(Index);
    // The item leaves the array before it is released, so FreeItem never runs on one still held
    // there.
    AtDelete(Index);
    FreeItem(Item);
}

void TCollection::AtPut(int Index, void* Item) {
    CheckIndex(Index, Count - 1);
    Items[Index] = Item;
}

void TCollection::Free(void* Item) {
    AtFree(IndexOf(Item));
}

void TCollection::FreeAll() {
    for (int I = 0; I < Count; ++I) FreeItem(Items[I]);
    Count = 0;
    ++Changes;
}

// Forgets the items without calling FreeItem; releasing them is left to others.
void TCollection::DeleteAll() {
    Count = 0;
    ++Changes;
}

void TCollection::Load(TStream& S) {
    FreeAll();
    int32_t StoredCount = S.ReadInt32();
    int32_t StoredDelta = S.ReadInt32();
    if (StoredCount < 0 || StoredDelta < 0) {
        S.Error(stReadError, 0);
        return;
    }
    // Grows item by item, so a Count the stream cannot back costs only what was read.
    while (Count < StoredCount && S.Status == stOk) {
        void* Item = GetItem(S);
        if (S.Status != stOk) {
            // GetItem may fail with null, as the default one does, so a FreeItem override must
            // accept that.
            FreeItem(Item);
            break;
        }
        // Keeps the stored order without comparing keys, in a sorted collection too.
        AtInsert(Count, Item);
    }
    Delta = StoredDelta;
}

void TCollection::Store(TStream& S) {
    S.WriteInt32(Count);
    S.WriteInt32(Delta);
    ForEach([&](void* Item) { PutItem(S, Item); });
}

void TCollection::Grow() {
    if (Limit == INT_MAX) throw std::overflow_error("collection overflow");
    // Grows by half at least: a full limit of 100 with Delta 5 becomes 150. The 1 lets an empty
    // array grow, and long long keeps the sum from overflowing.
    long long Step = std::max({Delta, Count / 2, 1});
    SetLimit(static_cast<int>(std::min<long long>(Limit + Step, INT_MAX)));
}

TSortedCollection::TSortedCollection(int ALimit, int ADelta) : TCollection(ALimit, ADelta) {}

int TSortedCollection::IndexOf(void* Item) {
    void* Key = KeyOf(Item);
    int I;
    if (!Search(Key, I)) return -1;
    // Search gives the first of several equal keys, so the run is walked to find this very
    // pointer.
    for (; I < Count && Compare(KeyOf(Items[I]), Key) == 0; ++I) {
        if (Items[I] == Item) return I;
    }
    return -1;
}

void TSortedCollection::Insert(void* Item) {
    void* Key = KeyOf(Item);
    // Items that come in order go to the end without a search.
    if (Count > 0 && Compare(KeyOf(Items[Count - 1]), Key) < 0) {
        AtInsert(Count, Item);
        return;
    }
    int I;
    // Search must run first because it sets I. With Duplicates, an equal key goes before those
    // already there; without, the item is not inserted.
    if (!Search(Key, I) || Duplicates) AtInsert(I, Item);
}

void* TSortedCollection::KeyOf(void* Item) {
    return Item;
}

bool TSortedCollection::Search(void* Key, int& Index) {
    int Low = 0;
    int High = Count;
    bool Found = false;
    while (Low < High) {
        int Mid = Low + (High - Low) / 2;
        int C = Compare(KeyOf(Items[Mid]), Key);
        if (C < 0) {
            Low = Mid + 1;
        } else {
            // Going on to the left after a match yields the first equal key. In 2, 4, 4, 7 the key
            // 4 gives index 1; the key 5 is not found and gives its insertion point, 3.
            High = Mid;
            Found = Found || C == 0;
        }
    }
    Index = Low;
    return Found;
}

}  // namespace tui
