// Tests of TCollection and TSortedCollection: search, insert, growth, freeing, index errors,
// Load and Store.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

#include <picklist/framework/objects/collection.h>

namespace tui {
namespace {

// Exercises the pointer collections through an int-valued sorted collection that counts its
// comparisons and can log the values it frees. Most tests fill a collection with heap ints, act on
// it, and read the contents back as a plain vector for comparison. Tests on the plain collection
// store addresses of local ints instead, so nothing there may be freed by the collection. The
// stream tests rely on the item read and write overrides, and the last one shows the result
// without them.
int& Int(void* Item) {
    return *static_cast<int*>(Item);
}

// Heap ints in ascending order; records the values it frees.
class TIntCollection : public TSortedCollection {
public:
    // AFreed is borrowed and must outlive the collection, because the destructor still writes to
    // it.
    explicit TIntCollection(std::vector<int>* AFreed = nullptr, int ALimit = 4, int ADelta = 5)
        : TSortedCollection(ALimit, ADelta), Freed(AFreed) {}
    // Freeing has to happen here: once this destructor ends, virtual calls no longer reach the
    // FreeItem below.
    ~TIntCollection() override { FreeAll(); }

    void FreeItem(void* Item) override {
        // The value is copied out before the delete, after which Item can no longer be read.
        if (Freed) Freed->push_back(Int(Item));
        delete static_cast<int*>(Item);
    }
    void* GetItem(TStream& S) override { return new int(S.ReadInt32()); }
    void PutItem(TStream& S, void* Item) override { S.WriteInt32(Int(Item)); }
    int Compare(void* Key1, void* Key2) override {
        ++Compares;
        // Comparing instead of subtracting keeps the sign right for ints whose difference would
        // overflow.
        return Int(Key1) < Int(Key2) ? -1 : Int(Key1) > Int(Key2) ? 1 : 0;
    }

    std::vector<int>* Freed;
    int Compares = 0;
};

std::vector<int> Values(const TCollection& C) {
    std::vector<int> Result;
    C.ForEach([&](void* Item) { Result.push_back(Int(Item)); });
    return Result;
}

// Each value becomes a separate heap int that the collection is to own, so the list should hold
// just values it will accept.
void InsertAll(TCollection& C, std::initializer_list<int> List) {
    for (int V : List) C.Insert(new int(V));
}

// Index receives the place where the key belongs even when it is absent: 15 in {10, 20, 30, 40}
// gives 1, and 45 gives 4, which equals Count. Among equal keys it is the first one, so 20 in {10,
// 20, 20, 20, 30} gives 1.
TEST(SortedCollectionTest, SearchFindsTheFirstKeyNotLess) {
    struct TCase {
        std::vector<int> Items;
        int Key;
        int Index;
        bool Found;
    } Cases[] = {
        {{}, 5, 0, false},
        {{10, 20, 30, 40}, 5, 0, false},
        {{10, 20, 30, 40}, 10, 0, true},
        {{10, 20, 30, 40}, 15, 1, false},
        {{10, 20, 30, 40}, 40, 3, true},
        {{10, 20, 30, 40}, 45, 4, false},
        {{10, 20, 20, 20, 30}, 20, 1, true},
        {{20, 20, 20}, 20, 0, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message()
                     << testing::PrintToString(Case.Items) << " key " << Case.Key);
        TIntCollection C;
        // Must be set before the inserts, or the rows with repeated 20s would end up holding a
        // single one.
        C.Duplicates = true;
        for (int V : Case.Items) C.Insert(new int(V));
        // No row expects -1, so a search that left Index unwritten would show, even on the empty
        // collection.
        int Index = -1;
        EXPECT_EQ(C.Search(&const_cast<int&>(Case.Key), Index), Case.Found);
        EXPECT_EQ(Index, Case.Index);
    }
}

TEST(SortedCollectionTest, InsertRefusesAnEqualKeyUnlessDuplicates) {
    TIntCollection C;
    InsertAll(C, {30, 10, 20});
    int* Twin = new int(20);
    C.Insert(Twin);
    EXPECT_EQ(Values(C), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(C.IndexOf(Twin), -1);  // not taken: still ours

    C.Duplicates = true;
    C.Insert(Twin);
    EXPECT_EQ(Values(C), (std::vector<int>{10, 20, 20, 30}));
    // The newcomer lands in front of the equal key already there, which moves from index 1 to 2.
    EXPECT_EQ(C.IndexOf(Twin), 1);
    EXPECT_EQ(C.IndexOf(C.At(2)), 2);  // the other 20, found by pointer among equal keys
    // Equal in value to two items but stored nowhere, so a match by key alone would wrongly report
    // it.
    int Absent = 20;
    EXPECT_EQ(C.IndexOf(&Absent), -1);
}

TEST(SortedCollectionTest, ItemsInOrderGoToTheEndAfterOneComparison) {
    TIntCollection C;
    InsertAll(C, {1, 2, 3, 4, 5, 6, 7, 8});
    // The first insert has nothing to compare with; each of the other seven is checked once
    // against the last item.
    EXPECT_EQ(C.Compares, 7);
    EXPECT_EQ(Values(C), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // The last key again, or one before it, still takes the search.
    int* Twin = new int(8);
    C.Insert(Twin);
    EXPECT_EQ(C.IndexOf(Twin), -1);
    C.Duplicates = true;
    C.Insert(Twin);
    EXPECT_EQ(C.IndexOf(Twin), 7) << "before the equal key, as the search places it";
    InsertAll(C, {0});
    EXPECT_EQ(Values(C), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 8}));
}

TEST(CollectionTest, FreeingGoesThroughFreeItemInIndexOrder) {
    std::vector<int> Freed;
    {
        TIntCollection C(&Freed);
        InsertAll(C, {3, 1, 2, 5, 4});
        // Sorted, the items are 1 to 5, so index 4 holds the 5 and At(0) the 1.
        C.AtFree(4);
        C.Free(C.At(0));
        EXPECT_EQ(Freed, (std::vector<int>{5, 1}));
        // Leaves the log to what the destructor frees at the end of the block.
        Freed.clear();
    }
    EXPECT_EQ(Freed, (std::vector<int>{2, 3, 4}));
}

TEST(CollectionTest, AtInsertAndAtDeleteShiftTheItems) {
    int A = 1, B = 2, C3 = 3, D = 4;
    TCollection C(0, 1);
    C.Insert(&A);
    C.Insert(&C3);
    C.AtInsert(1, &B);
    // Index 3 equals Count here, which is allowed and appends.
    C.AtInsert(3, &D);
    EXPECT_EQ(Values(C), (std::vector<int>{1, 2, 3, 4}));
    C.AtDelete(0);
    // After the deletion the items are 2, 3, 4; this replaces the 4, so D is no longer found
    // below.
    C.AtPut(2, &A);
    EXPECT_EQ(Values(C), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(C.IndexOf(&A), 2);
    EXPECT_EQ(C.IndexOf(&D), -1);
    EXPECT_EQ(C.FirstThat([](void* Item) { return Int(Item) > 2; }), &C3);
    EXPECT_EQ(C.FirstThat([](void* Item) { return Int(Item) > 9; }), nullptr);
    C.DeleteAll();
    EXPECT_EQ(C.Count, 0);
}

TEST(CollectionTest, GrowsGeometricallyFromASmallDelta) {
    int Item = 0;
    TCollection C(0, 5);
    std::vector<int> Limits;
    for (int I = 0; I < 100000; ++I) {
        // The same pointer goes in every time, since the plain collection does not look for
        // duplicates.
        C.Insert(&Item);
        // Records a limit just when it changes, so the length of Limits is the number of growth
        // steps.
        if (Limits.empty() || Limits.back() != C.Limit) Limits.push_back(C.Limit);
        ASSERT_LE(C.Limit, C.Count + std::max(5, C.Count / 2));
    }
    // Each step adds the larger of Delta and half the old limit: 10 + 5 = 15, then 15 + 7 = 22, 22
    // + 11 = 33 and 33 + 16 = 49.
    EXPECT_EQ(std::vector<int>(Limits.begin(), Limits.begin() + 6),
              (std::vector<int>{5, 10, 15, 22, 33, 49}));
    // Growing by half gets past 100000 in 25 steps, where a fixed 5 would need 20000.
    EXPECT_LT(Limits.size(), 30u);  // a constant share of growth per step: logarithmic
}

TEST(CollectionTest, SetLimitSetsTheCapacityExactly) {
    TIntCollection C(nullptr, 0, 5);
    InsertAll(C, {1, 2, 3});
    C.SetLimit(1000);
    EXPECT_EQ(C.Limit, 1000);
    C.SetLimit(7);
    EXPECT_EQ(C.Limit, 7);
    C.SetLimit(1);  // never below Count
    EXPECT_EQ(C.Limit, 3);
    EXPECT_EQ(Values(C), (std::vector<int>{1, 2, 3}));
}

TEST(CollectionTest, AnIndexOutsideTheItemsThrowsAndLeavesTheItems) {
    struct TCase {
        const char* Name;
        std::function<void(TCollection&)> Call;
    } Cases[] = {
        {"At(-1)", [](TCollection& C) { C.At(-1); }},
        {"At(Count)", [](TCollection& C) { C.At(C.Count); }},
        {"AtDelete(Count)", [](TCollection& C) { C.AtDelete(C.Count); }},
        {"AtFree(-1)", [](TCollection& C) { C.AtFree(-1); }},
        {"AtPut(Count)", [](TCollection& C) { C.AtPut(C.Count, nullptr); }},
        {"AtInsert(Count + 1)", [](TCollection& C) { C.AtInsert(C.Count + 1, nullptr); }},
        {"Free(absent)",
         [](TCollection& C) {
             // A local variable: the lookup has to fail before anything tries to delete it.
             int Absent = 9;
             C.Free(&Absent);
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TIntCollection C;
        InsertAll(C, {1, 2});
        try {
            Case.Call(C);
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& E) {
            EXPECT_STREQ(E.what(), "collection index out of range");
        }
        EXPECT_EQ(C.Count, 2);
        EXPECT_EQ(*static_cast<int*>(C.At(1)), 2);
    }
}

TEST(CollectionTest, StoreAndLoadRoundTrip) {
    TIntCollection Source(nullptr, 10, 7);
    InsertAll(Source, {-1, 300, 2});
    TMemoryStream S;
    Source.Store(S);
    // Little-endian 32-bit values: Count 3, Delta 7, then -1, 2 and 300 (0x012C) in sorted order.
    // The limit of 10 is not written.
    EXPECT_EQ(S.GetBytes(), (std::vector<uint8_t>{3,    0,    0, 0, 7, 0, 0,    0, 0xFF, 0xFF,
                                                  0xFF, 0xFF, 2, 0, 0, 0, 0x2C, 1, 0,    0}));
    // Storing left the position at the end, so loading needs it moved back.
    S.Seek(0);
    std::vector<int> Freed;
    TIntCollection Copy(&Freed, 0, 1);
    // An item already present shows that Load frees the old contents before it takes the new ones.
    InsertAll(Copy, {42});
    Copy.Load(S);
    EXPECT_EQ(S.Status, stOk);
    EXPECT_EQ(Freed, std::vector<int>{42});
    EXPECT_EQ(Values(Copy), (std::vector<int>{-1, 2, 300}));
    EXPECT_EQ(Copy.Delta, 7);
}

TEST(CollectionTest, LoadFromABadStreamKeepsOnlyWholeItems) {
    struct TCase {
        const char* Name;
        // Starts with Count and Delta, four bytes each. The last row claims 0x7FFFFFFF items but
        // holds one whole item, 9, and two bytes of another, which must leave nothing behind.
        std::vector<uint8_t> Bytes;
        std::vector<int> Loaded;
    } Cases[] = {
        {"empty", {}, {}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0}, {}},
        {"count beyond the items", {0xFF, 0xFF, 0xFF, 0x7F, 5, 0, 0, 0, 9, 0, 0, 0, 8, 0}, {9}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TMemoryStream S(Case.Bytes);
        TIntCollection C;
        C.Load(S);
        EXPECT_EQ(S.Status, stReadError);
        EXPECT_EQ(Values(C), Case.Loaded);
    }
}

TEST(CollectionTest, AnUntypedCollectionHasNoItemFormat) {
    int Item = 0;
    TCollection C(1, 1);
    C.Insert(&Item);
    TMemoryStream S;
    // The plain class cannot know what its pointers refer to, so storing an item marks the stream
    // as failed.
    C.Store(S);
    EXPECT_EQ(S.Status, stError);
}

}  // namespace
}  // namespace tui
