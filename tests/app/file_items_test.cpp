// The merge of the file items' runs: the list gets them in its own order, so that each
// insertion is one comparison with the last item.
#include "app/file_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tui {
namespace {

class TCountingList : public TPickCollection {
public:
    TCountingList() : TPickCollection(16, 16) {}
    int Compare(void* Key1, void* Key2) override {
        ++Compares;
        return TPickCollection::Compare(Key1, Key2);
    }
    int Compares = 0;
};

TEST(FileItems, TheMergeInsertsInListOrderOneComparisonEach) {
    // Four batches of names in falling order, their ranges interleaved.
    TFileItems Items;
    constexpr int Batches = 4, PerBatch = 250;
    for (int B = 0; B < Batches; ++B) {
        std::vector<TFileEntry> Batch;
        for (int I = PerBatch - 1; I >= 0; --I) {
            Batch.push_back({"F" + std::to_string(100000 + I * Batches + B)});
        }
        Items.AddBatch(Batch);
    }
    TCountingList List;
    ASSERT_TRUE(Items.MergeInto(List, [](size_t) { return true; }));
    ASSERT_EQ(List.Count, Batches * PerBatch);
    EXPECT_LE(List.Compares, List.Count);
    for (int I = 1; I < List.Count; ++I) {
        EXPECT_LT(StrView(static_cast<PPickItem>(List.At(I - 1))->Text),
                  StrView(static_cast<PPickItem>(List.At(I))->Text));
    }
}

TEST(FileItems, TheMergeAsksWhetherToGoOnEvery65536ItemsAndStopsWhenTold) {
    const struct {
        size_t GoOnBelow;  // Going says yes while fewer items are placed
        std::vector<size_t> Asked;
        int Placed;
    } Cases[] = {
        {SIZE_MAX, {0, 65536, 131072}, 140000},
        {65536, {0, 65536}, 65536},
        {0, {0}, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Placed);
        TFileItems Items;
        std::vector<TFileEntry> Batch;
        for (int I = 0; I < 140000; ++I) Batch.push_back({"F" + std::to_string(1000000 + I)});
        Items.AddBatch(Batch);
        std::vector<size_t> Asked;
        TPickCollection List(16, 16);
        const bool Done = Items.MergeInto(List, [&](size_t Placed) {
            Asked.push_back(Placed);
            return Placed < C.GoOnBelow;
        });
        EXPECT_EQ(Done, C.GoOnBelow == SIZE_MAX);
        EXPECT_EQ(Asked, C.Asked);
        EXPECT_EQ(List.Count, C.Placed);
    }
}

}  // namespace
}  // namespace tui
