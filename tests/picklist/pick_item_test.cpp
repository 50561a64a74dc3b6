// Tests of pick items and TPickCollection: order, duplicates, the item stream format, freeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <picklist/picklist/pick_item.h>

#include "tests/picklist/live_blocks.h"

namespace tui {
namespace {

using TBytes = std::vector<uint8_t>;

// Lets a test own an item until it hands it to a collection with release(). DisposePickItem() is
// needed because the strings and payload may lie inside the item's own block or in blocks of their
// own.
struct TItemDeleter {
    void operator()(PPickItem Item) const { DisposePickItem(Item); }
};
using TItemPtr = std::unique_ptr<TPickItem, TItemDeleter>;

// NewPickItem() takes no mark, so Selected is set afterwards.
TItemPtr MakeItem(std::string_view Text, std::string_view Value = {}, TBytes Data = {},
                  uint8_t Selected = 0) {
    TItemPtr Item(NewPickItem(Text, Value, Data));
    Item->Selected = Selected;
    return Item;
}

// A null Data gives an empty vector, so items with and without a payload compare alike.
TBytes Payload(const TPickItem& Item) {
    auto* P = static_cast<const uint8_t*>(Item.Data);
    return P ? TBytes(P, P + Item.DataSize) : TBytes();
}

void ExpectSameItem(const TPickItem& Actual, const TPickItem& Expected) {
    SCOPED_TRACE(testing::Message() << "expected " << Expected << ", got " << Actual);
    EXPECT_EQ(StrView(Actual.Text), StrView(Expected.Text));
    // Whether Value is null is compared apart from its characters, so that a missing value does
    // not pass for an empty one.
    EXPECT_EQ(Actual.Value == nullptr, Expected.Value == nullptr);
    EXPECT_EQ(StrView(Actual.Value), StrView(Expected.Value));
    EXPECT_EQ(Actual.Selected, Expected.Selected);
    EXPECT_EQ(Actual.DataSize, Expected.DataSize);
    // The rule for every item: Data is null exactly when DataSize is 0.
    EXPECT_EQ(Actual.Data == nullptr, Actual.DataSize == 0);
    EXPECT_EQ(Payload(Actual), Payload(Expected));
}

std::vector<std::string> Texts(const TPickCollection& C) {
    std::vector<std::string> Result;
    C.ForEach(
        [&](void* Item) { Result.emplace_back(StrView(static_cast<PPickItem>(Item)->Text)); });
    return Result;
}

TEST(PickCollectionTest, CompareIsUnsignedByteOrderWithPrefixFirst) {
    // "~" (0x7E) against 0x80 fails if bytes are compared as signed, where 0x80 would be negative.
    // The literal "\xFB" "A" is split because A is a hex digit and would otherwise be read as part
    // of the escape.
    struct TCase {
        std::string A, B;
        int Expected;
    } Cases[] = {
        {"ABC", "ABD", -1},
        {"ABD", "ABC", 1},
        {"ABC", "ABC", 0},
        {"AB", "ABC", -1},
        {"ABC", "AB", 1},
        {"abc", "ABC", 1},
        {" Z", "A", -1},
        {"\xFB"
         "A",
         "zzz", 1},
        {"~", "\x80", -1},
        {"A\xFF", "AB", 1},
        // UTF-8 compares in code-point order, with no folding of case or accents.
        {"Ёж", "Яр", -1},
        {"日本", "Яр", 1},
        {"√A", "zzz", 1},
        {"\xC3\xA9", "z", 1},
        {"\xC3\xA9", "\xC3\x89", 1},
    };
    TPickCollection C(10, 5);
    for (const TCase& Case : Cases) {
        TItemPtr A = MakeItem(Case.A);
        TItemPtr B = MakeItem(Case.B);
        SCOPED_TRACE(testing::Message() << *A << " vs " << *B);
        // Compare() must return exactly -1, 0 or 1, not just a value of the right sign.
        EXPECT_EQ(C.Compare(A.get(), B.get()), Case.Expected);
    }
}

TEST(PickCollectionTest, SearchTakesTheAddressOfAStringSlotAsKey) {
    TPickCollection C(10, 5);
    for (const char* Text : {"APPLE", "BANANA", "CHERRY"}) C.Insert(NewPickItem(Text));
    // When the key is not found, Index is the place where it would be inserted: "B" goes before
    // "BANANA" at 1, "BZ" before "CHERRY" at 2, and "D" at 3, which equals Count.
    struct TCase {
        std::string Key;
        int Index;
        bool Found;
    } Cases[] = {{"BANANA", 1, true}, {"B", 1, false}, {"BZ", 2, false}, {"D", 3, false}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Key);
        // Search() gets a PString*, the address of the slot and not the string itself, so no item
        // has to be built for a lookup.
        PString Slot = NewStr(Case.Key);
        // No case expects -1, so a Search() that leaves Index unset is noticed.
        int Index = -1;
        EXPECT_EQ(C.Search(&Slot, Index), Case.Found);
        EXPECT_EQ(Index, Case.Index);
        DisposeStr(Slot);
    }
}

TEST(PickCollectionTest, InsertKeepsOrderAndRefusesAnEqualText) {
    TPickCollection C(2, 5);
    ASSERT_FALSE(C.Duplicates);
    for (const char* Text : {"b", "\xFBX", "A", " Z", "a"}) C.Insert(NewPickItem(Text));
    EXPECT_EQ(Texts(C), (std::vector<std::string>{" Z", "A", "a", "b", "\xFBX"}));

    TItemPtr Twin = MakeItem("A", "other");
    // A refused item is neither added nor freed, so the caller must still dispose of it.
    C.Insert(Twin.get());
    EXPECT_EQ(C.Count, 5);
    EXPECT_EQ(C.IndexOf(Twin.get()), -1);  // still the caller's: Twin frees it

    C.Duplicates = true;
    // From here until release() below, both the collection and Twin hold the item; leaving Twin in
    // charge would free it twice.
    C.Insert(Twin.get());
    EXPECT_EQ(C.Count, 6);
    // The new "A" goes in front of the old one, at index 1, and pushes that to 2.
    EXPECT_EQ(C.IndexOf(Twin.release()), 1);
    // IndexOf() finds the very item and not the first equal text: a search by text alone could
    // answer 1 here, for the twin.
    EXPECT_EQ(C.IndexOf(C.At(2)), 2);
}

// One item in both forms, as stream bytes and as field values. The writing, reading and
// whole-collection tests share these cases, so a change of format shows up in both directions.
struct TStreamCase {
    const char* Name;
    TBytes Bytes;
    std::string Text, Value;
    TBytes Data;
    uint8_t Selected;
};

// The order in the stream is Text and Value, each as a length byte and its characters, then
// Selected, then DataSize in two bytes with the low one first, then the payload.
const TStreamCase StreamCases[] = {
    {"leading space, no value", {0x02, 0x20, 0x41, 0x00, 0x00, 0x00, 0x00}, " A", "", {}, 0},
    {"drive with payload",
     {0x03, 0x41, 0x3A, 0x5C, 0x03, 0x41, 0x3A, 0x5C, 0x01, 0x01, 0x00, 0x41},
     "A:\\",
     "A:\\",
     {0x41},
     1},
};

TEST(PickCollectionTest, PutItemWritesTheStreamFormat) {
    TPickCollection C(10, 5);
    for (const TStreamCase& Case : StreamCases) {
        SCOPED_TRACE(Case.Name);
        TItemPtr Item = MakeItem(Case.Text, Case.Value, Case.Data, Case.Selected);
        TMemoryStream S;
        C.PutItem(S, Item.get());
        EXPECT_EQ(S.Status, stOk);
        EXPECT_EQ(S.GetBytes(), Case.Bytes);
    }
}

TEST(PickCollectionTest, GetItemReadsTheStreamFormatBack) {
    TPickCollection C(10, 5);
    for (const TStreamCase& Case : StreamCases) {
        SCOPED_TRACE(Case.Name);
        TMemoryStream S(Case.Bytes);
        TItemPtr Item(static_cast<PPickItem>(C.GetItem(S)));
        EXPECT_EQ(S.Status, stOk);
        // The reader must stop exactly at the item's end, or the next item of a stored collection
        // would be read from the wrong place.
        EXPECT_EQ(S.GetPos(), Case.Bytes.size());
        ExpectSameItem(*Item, *MakeItem(Case.Text, Case.Value, Case.Data, Case.Selected));
    }
}

TEST(PickCollectionTest, GetItemOnAHostileStreamGivesAnItemSafeToFree) {
    struct TCase {
        const char* Name;
        TBytes Bytes;
    } Cases[] = {
        {"empty", {}},
        {"cut after the text", {0x02, 0x20, 0x41}},
        {"text length beyond the end", {0x09, 0x41, 0x42, 0x43}},
        {"value length beyond the end", {0x01, 0x41, 0x05, 0x42}},
        {"cut inside DataSize", {0x01, 0x41, 0x00, 0x01, 0xFF}},
        {"DataSize 65535 with 3 bytes left", {0x01, 0x41, 0x00, 0x01, 0xFF, 0xFF, 1, 2, 3}},
    };
    TPickCollection C(10, 5);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TMemoryStream S(Case.Bytes);
        // Counted after the stream is built, so that only the blocks of the item are in the
        // difference.
        long Before = LiveBlocks();
        auto* Item = static_cast<PPickItem>(C.GetItem(S));
        // The failure is reported in Status alone. The returned pointer is not null even for an
        // empty stream, so a caller must look at Status and still free the item.
        EXPECT_EQ(S.Status, stReadError);
        ASSERT_NE(Item, nullptr);
        EXPECT_EQ(Item->Data, nullptr);
        EXPECT_EQ(Item->DataSize, 0);
        C.FreeItem(Item);
        EXPECT_EQ(LiveBlocks(), Before);
    }
}

// NewPickItem makes one block, whatever the item holds; a field pointed at a block of its own
// afterwards is released with the item, and so is a record made field by field.
TEST(PickCollectionTest, FreeItemReleasesWhatTheItemHolds) {
    struct TCase {
        const char* Value;
        TBytes Data;
        bool NewText;  // Text replaced by a NewStr of its own
    } Cases[] = {{"", {}, false},
                 {"V", {}, false},
                 {"", {7, 8}, false},
                 {"V", {7}, false},
                 {"V", {7}, true}};
    TPickCollection C(10, 5);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "value " << Case.Value << ", " << Case.Data.size()
                                        << " payload bytes, new text " << Case.NewText);
        long Before = LiveBlocks();
        PPickItem Item = NewPickItem("T", Case.Value, Case.Data);
        // Record, strings and payload share a single block, so the count rises by one even with a
        // value and a payload.
        EXPECT_EQ(LiveBlocks() - Before, 1);
        EXPECT_EQ(StrView(Item->Text), "T");
        EXPECT_EQ(StrView(Item->Value), Case.Value);
        EXPECT_EQ(Payload(*Item), Case.Data);
        // The old text needs no freeing of its own because it lies inside the item's block.
        // FreeItem() must now release two blocks.
        if (Case.NewText) Item->Text = NewStr("longer text");
        C.FreeItem(Item);
        EXPECT_EQ(LiveBlocks(), Before);
    }
    long Before = LiveBlocks();
    auto* Alone = new TPickItem{};
    Alone->Text = NewStr("T");
    Alone->Value = NewStr("V");
    // The source is a temporary that is disposed of at the end of this statement, so the copy must
    // own all it holds. Four blocks remain: the record, Text, Value and Data. The "T" and "V"
    // strings set above must not be left over beside them.
    CopyPickItem(*Alone, *std::unique_ptr<TPickItem, decltype(&DisposePickItem)>(
                             NewPickItem("A", "B", TBytes{1, 2}), DisposePickItem));
    EXPECT_EQ(LiveBlocks() - Before, 4);
    C.FreeItem(Alone);
    EXPECT_EQ(LiveBlocks(), Before);
}

TEST(PickCollectionTest, DestructionFreesEveryItemInIndexOrder) {
    std::vector<const void*> Records;
    // Reserved before the count is taken, so that filling the vector later allocates nothing and
    // leaves the difference alone.
    Records.reserve(3);
    long Before = LiveBlocks();
    auto C = std::make_unique<TPickCollection>(10, 5);
    for (const char* Text : {"C", "A", "B"}) C->Insert(NewPickItem(Text, "v", TBytes{1}));
    // Recorded in index order, A, B, C, which differs from the order of insertion, so the two
    // cannot be confused below.
    for (int I = 0; I < C->Count; ++I) Records.push_back(C->At(I));

    TDeleteLog Log;
    C.reset();
    // Taken before Deleted() is called, since the vector it returns may hold a block of its own.
    long Left = LiveBlocks() - Before;
    std::vector<const void*> Deleted = Log.Deleted();
    // Destruction also deletes blocks that are not item records, such as the collection itself.
    // Dropping those keeps the order of the rest, and a record deleted twice would still appear
    // twice.
    std::erase_if(Deleted, [&](const void* P) {
        return std::find(Records.begin(), Records.end(), P) == Records.end();
    });
    EXPECT_EQ(Deleted, Records);
    EXPECT_EQ(Left, 0);
}

TEST(PickCollectionTest, StoreAndLoadKeepTheItems) {
    TPickCollection Source(10, 5);
    for (const TStreamCase& Case : StreamCases) {
        Source.Insert(MakeItem(Case.Text, Case.Value, Case.Data, Case.Selected).release());
    }
    TMemoryStream S;
    Source.Store(S);
    // Loading starts where the stream stands, so it is wound back to the beginning first.
    S.Seek(0);
    TPickCollection Copy(0, 1);
    Copy.Load(S);
    EXPECT_EQ(S.Status, stOk);
    // Stops the test on a mismatch, because the loop below uses the same index in both
    // collections.
    ASSERT_EQ(Copy.Count, Source.Count);
    for (int I = 0; I < Copy.Count; ++I) {
        ExpectSameItem(*static_cast<PPickItem>(Copy.At(I)), *static_cast<PPickItem>(Source.At(I)));
    }
}

// Each item as "Text=Value", in index order.
std::vector<std::string> TextsAndValues(const TPickCollection& List) {
    std::vector<std::string> Out;
    List.ForEach([&Out](void* P) {
        const auto& Item = *static_cast<PPickItem>(P);
        Out.push_back(std::string(StrView(Item.Text)) + "=" + std::string(StrView(Item.Value)));
    });
    return Out;
}

TEST(MakePickListTest, OneSortedItemPerValueWithThePrefixedText) {
    // The prefix goes into Text only; Value stays as given. An empty value with prefix "- " is
    // therefore kept, as its Text is not empty, while with no prefix it is dropped. Keeping both
    // "b" items differs from a collection's default, which refuses equal texts.
    const struct {
        std::vector<std::string> Values;
        std::string_view Prefix;
        std::vector<std::string> Items;
    } Cases[] = {
        {{"Red", "Green", "Blue"}, "", {"Blue=Blue", "Green=Green", "Red=Red"}},
        {{"Mars", "Earth"}, " ", {" Earth=Earth", " Mars=Mars"}},
        // Equal values are all kept; an empty Text is left out, an empty Value is not.
        {{"b", "a", "b", ""}, "", {"a=a", "b=b", "b=b"}},
        {{"", "x"}, "- ", {"- =", "- x=x"}},
        {{}, "", {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << C.Values.size() << " values, prefix '" << C.Prefix << "'");
        const auto List = MakePickList(C.Values, C.Prefix);
        EXPECT_EQ(TextsAndValues(*List), C.Items);
    }
    // The prefix may be left out, and Text then equals Value.
    EXPECT_EQ(TextsAndValues(*MakePickList({"Two", "One"})),
              (std::vector<std::string>{"One=One", "Two=Two"}));
}

// The blanks that every Text begins with follow the items through each way they change.
TEST(PickCollectionTest, SharedBlanksFollowTheItems) {
    TPickCollection C(10, 5);
    EXPECT_EQ(C.SharedBlanks(), 0u) << "no items";
    C.Insert(NewPickItem("   three"));
    EXPECT_EQ(C.SharedBlanks(), 3u);
    // One merged item has fewer blanks than the present 3 and one has more; the smaller number, 2,
    // decides.
    C.MergeItems({NewPickItem("  two"), NewPickItem("    four")}, -1);
    EXPECT_EQ(C.SharedBlanks(), 2u) << "merged in";
    C.Insert(NewPickItem(" one"));
    EXPECT_EQ(C.SharedBlanks(), 1u) << "inserted";
    // Removing the item with the fewest blanks must raise the count again, from 1 to 2, so keeping
    // a running minimum would not do.
    C.AtFree(C.Count - 1);  // " one" sorts last
    EXPECT_EQ(C.SharedBlanks(), 2u) << "freed";
    // The noted 2 is right at this moment, but the merge that follows brings in a text without
    // blanks, and the note must not outlive it.
    C.NoteSharedBlanks(2);
    C.MergeItems({NewPickItem("none")}, -1);
    EXPECT_EQ(C.SharedBlanks(), 0u) << "merged after a note";
}

// A long merge in slices on a pool places every item as the merge on one thread does: equal
// texts old before new, each kind in its order, and the item followed through.
TEST(PickCollectionTest, MergeOnAPoolPlacesItemsAsOneThreadDoes) {
    // The fixed seed gives the same texts on every run.
    std::mt19937 Random(5);
    auto Texts = [&Random](size_t N) {
        std::vector<std::string> T(N);
        // There are only 3 x 500 = 1500 different texts, so each occurs about 100 times among the
        // old items and 60 among the new. Long runs of equal texts are where slices could be
        // joined in the wrong order.
        for (std::string& S : T) S = char('a' + Random() % 3) + std::to_string(Random() % 500);
        return T;
    };
    const std::vector<std::string> OldTexts = Texts(150000), NewTexts = Texts(90000);
    TWorkerPool Pool(4);
    for (const TTextOrder Order : {TTextOrder::Bytes, TTextOrder::Input}) {
        // Values are compared because they are unique, while equal texts would hide a swap.
        std::vector<std::string> Placed[2];  // the Values (where each came from) in list order
        int Moved[2] = {};
        std::string Followed;  // the Value of the old item at index 77777
        // Way 0 merges without the pool and Way 1 with it. Each starts from freshly built items,
        // since the collection takes over those it is given.
        for (int Way = 0; Way < 2; ++Way) {
            TPickCollection C(10, 5);
            C.Order = Order;
            std::vector<PPickItem> Old, New;
            for (size_t I = 0; I < OldTexts.size(); ++I) {
                Old.push_back(NewPickItem(OldTexts[I], "o" + std::to_string(I)));
            }
            for (size_t I = 0; I < NewTexts.size(); ++I) {
                New.push_back(NewPickItem(NewTexts[I], "n" + std::to_string(I)));
            }
            C.MergeItems(std::move(Old), -1);
            // Read before the second merge, which may move this item to another index.
            Followed = StrView(static_cast<PPickItem>(C.At(77777))->Value);
            // MergeSortedItems() relies on its input being in order already. For TTextOrder::Input
            // the comparison is always false, so the stable sort leaves the items as they came;
            // for Bytes it keeps equal texts in their order.
            std::stable_sort(New.begin(), New.end(), [&C, Order](PPickItem A, PPickItem B) {
                return Order != TTextOrder::Input && C.Compare(A, B) < 0;
            });
            // Returns the index at which the old item from 77777 now stands.
            Moved[Way] = C.MergeSortedItems(std::move(New), 77777, Way == 1 ? &Pool : nullptr);
            C.ForEach([&](void* P) {
                Placed[Way].emplace_back(StrView(static_cast<PPickItem>(P)->Value));
            });
        }
        EXPECT_TRUE(Placed[0] == Placed[1]) << "order " << int(Order);
        // Catches a loss that both ways share. All 240000 items must remain: a merge keeps equal
        // texts even though Duplicates was not set here.
        EXPECT_EQ(Placed[1].size(), OldTexts.size() + NewTexts.size());
        EXPECT_EQ(Moved[0], Moved[1]) << "order " << int(Order);
        // Equal indexes alone could both be wrong, so the item found there is checked to be the
        // one that was followed.
        EXPECT_EQ(Placed[1][size_t(Moved[1])], Followed);
    }
}

}  // namespace
}  // namespace tui
