// The file items' merge: runs made apart come into the list in order, each with one
// comparison, so that an item placed out of order shows in the count.
#include "app/file_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tui {
namespace {

class TCountingList : public TPickCollection {
public:
    TCountingList() : TPickCollection(10, 5) {}
    int Compare(void* Key1, void* Key2) override {
        ++Compares;
        return TPickCollection::Compare(Key1, Key2);
    }
    long Compares = 0;
};

std::vector<std::string> Texts(const TCollection& List) {
    std::vector<std::string> Result;
    List.ForEach([&](void* P) { Result.emplace_back(StrView(static_cast<PPickItem>(P)->Text)); });
    return Result;
}

// Names that are prefixes of each other (f, f1, f10, f100, ... and their neighbours f0, f2),
// longer than the eight bytes that a prefix key holds, shuffled over several batches.
TEST(FileItemsTest, RunsOfPrefixNamesMergeInOrderWithOneComparisonEach) {
    std::vector<std::string> Names = {"f", "f0", "f2", "g", "e~"};
    for (std::string Name = "f1"; Name.size() < 40; Name += '0') {
        Names.push_back(Name);
        Names.push_back(Name + "1");
        Names.push_back(Name + ".txt");
    }
    std::vector<TFileEntry> Entries;
    for (const std::string& Name : Names) Entries.push_back({Name});
    std::shuffle(Entries.begin(), Entries.end(), std::mt19937(7));

    for (size_t Batch : {size_t(1), size_t(5), Entries.size()}) {
        SCOPED_TRACE(Batch);
        TFileItems Items;
        for (size_t I = 0; I < Entries.size(); I += Batch) {
            Items.AddBatch(std::span(Entries).subspan(I, std::min(Batch, Entries.size() - I)));
        }
        TCountingList List;
        ASSERT_TRUE(Items.MergeInto(List, [](size_t) { return true; }));
        std::vector<std::string> Expected;
        for (const std::string& Name : Names) Expected.push_back(" " + Name);
        std::sort(Expected.begin(), Expected.end());
        EXPECT_EQ(Texts(List), Expected);
        EXPECT_EQ(List.Compares, long(Names.size()) - 1) << "an item came out of order";
    }
}

// The merge tells the list the blanks that every Text begins with, as a pass would find them.
TEST(FileItemsTest, TheListKnowsTheBlanksThatEveryTextBeginsWith) {
    const struct {
        std::vector<std::string> Names;
        size_t Blanks;
    } Cases[] = {{{"a", " b"}, 1}, {{" a", "  b"}, 2}, {{}, 0}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Blanks);
        std::vector<TFileEntry> Entries;
        for (const std::string& Name : Case.Names) Entries.push_back({Name});
        TFileItems Items;
        Items.AddBatch(Entries);
        TPickCollection List(10, 5);
        ASSERT_TRUE(Items.MergeInto(List, [](size_t) { return true; }));
        EXPECT_EQ(List.SharedBlanks(), Case.Blanks);
        List.Insert(NewPickItem("none"));
        EXPECT_EQ(List.SharedBlanks(), 0u) << "a change of the items is seen";
    }
}

TEST(FileItemsTest, AStoppedMergeKeepsWhatItPlacedAndFreesTheRest) {
    std::vector<TFileEntry> Entries;
    for (int I = 0; I < 70000; ++I) Entries.push_back({"n" + std::to_string(I)});
    TFileItems Items;
    Items.AddBatch(Entries);
    TPickCollection List(10, 5);
    int Asked = 0;
    EXPECT_FALSE(Items.MergeInto(List, [&Asked](size_t) { return ++Asked < 2; }));
    EXPECT_EQ(List.Count, 65536);  // one stride; the rest goes with Items (checked by ASan)
}

}  // namespace
}  // namespace tui
