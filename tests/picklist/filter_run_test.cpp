// TFilterRun: the results in list order whatever the threads, and a stale run's chunks skipped.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include <picklist/picklist/filter_run.h>
#include <picklist/picklist/pick_item.h>

namespace tui {
namespace {

// Items " 0" .. " N-1" in numeric order, appended.
std::unique_ptr<TPickCollection> Numbers(int N) {
    auto List = std::make_unique<TPickCollection>(N, 16);
    for (int I = 0; I < N; ++I) List->AtInsert(I, NewPickItem(" " + std::to_string(I)));
    return List;
}

// What a run shows once it is complete, helped along on this thread.
std::vector<int32_t> Settle(TFilterRun& Run) {
    std::vector<int32_t> Shown;
    while (!Run.Take(Shown)) Run.Help(5);
    return Shown;
}

std::vector<int32_t> Expected(int N, const TItemFilter& Filter) {
    std::vector<int32_t> Out;
    for (int I = 0; I < N; ++I) {
        if (Filter.Matches(std::to_string(I))) Out.push_back(I);
    }
    return Out;
}

class FilterRunTest : public ::testing::Test {
protected:
    static constexpr int N = int(TFilterRun::ChunkItems) * 5 + 123;
    std::unique_ptr<TPickCollection> List = Numbers(N);
};

TEST_F(FilterRunTest, ResultsComeInListOrderAfterTheSkippedBytes) {
    TWorkerPool Pool(4);
    TFilterRun Run(Pool);
    for (const char* Words : {"7", "^1 3$", "!5 !6 !7 !8 !9 2", "zz"}) {
        SCOPED_TRACE(Words);
        const TItemFilter Filter(Words, false);
        Run.Start(*List, Filter, 1);
        EXPECT_EQ(Settle(Run), Expected(N, Filter));
    }
}

TEST_F(FilterRunTest, ARunWithinCandidatesKeepsThoseThatMatch) {
    TWorkerPool Pool(4);
    TFilterRun Run(Pool);
    std::vector<int32_t> Within;
    for (int32_t I = 0; I < N; I += 3) Within.push_back(I);  // over more than one chunk
    const TItemFilter Filter("7", false);
    std::vector<int32_t> Wanted;
    for (int32_t I : Within) {
        if (Filter.Matches(std::to_string(I))) Wanted.push_back(I);
    }
    Run.Start(*List, Filter, 1, Within);
    EXPECT_EQ(Settle(Run), Wanted);
}

TEST_F(FilterRunTest, ANewerStartSkipsTheStaleRunsChunks) {
    TWorkerPool Pool(1);
    TFilterRun Run(Pool);
    // The one worker is busy until the second filter has started.
    std::promise<void> Release;
    Pool.Post([Gate = Release.get_future().share()] { Gate.wait(); });
    Run.Start(*List, TItemFilter("1", false), 1);
    const TItemFilter Newest("12", false);
    Run.Start(*List, Newest, 1);
    Release.set_value();
    EXPECT_EQ(Settle(Run), Expected(N, Newest));
    Run.Cancel();
    const size_t Chunks = (size_t(N) + TFilterRun::ChunkItems - 1) / TFilterRun::ChunkItems;
    EXPECT_EQ(Run.ChunksMatched(), Chunks) << "the stale run's chunks were matched too";
}

}  // namespace
}  // namespace tui
