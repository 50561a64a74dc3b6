// The merge of the file items' runs: the list gets them in its own order, so that each
// insertion is one comparison with the last item.
#include "app/file_items.h"

#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
}  // namespace tui
