// picklist's work on threads: the in-place parallel sort and numbered jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

#include "picker/parallel_sort.h"

namespace tui::picker {
namespace {

// Few distinct values, so that many items equal the pivots; sorted on more threads than the
// machine may have, and on one.
TEST(ParallelSort, SortsInPlaceWithManyEqualItems) {
    TWorkerPool Pool(3);  // fewer workers than the sort's threads
    std::mt19937 Random(3);
    for (unsigned Distinct : {1u, 3u, 1000000u}) {
        std::vector<unsigned> Items(300000);
        for (unsigned& I : Items) I = Random() % Distinct;
        std::vector<unsigned> Expected = Items;
        std::sort(Expected.begin(), Expected.end());
        for (unsigned Threads : {1u, 8u}) {
            std::vector<unsigned> Sorted = Items;
            ParallelSort(Pool, std::span(Sorted), std::less<>(), Threads);
            EXPECT_TRUE(Sorted == Expected) << Distinct << " values on " << Threads;
        }
    }
}

TEST(InParallel, EveryJobRunsOnce) {
    TWorkerPool Pool(2);
    for (size_t Count : {0, 1, 5, 1000}) {
        std::vector<std::atomic<int>> Runs(Count);
        InParallel(Pool, Count, 4, [&](size_t I) { ++Runs[I]; });
        EXPECT_TRUE(std::all_of(Runs.begin(), Runs.end(), [](auto& R) { return R == 1; })) << Count;
    }
}

}  // namespace
}  // namespace tui::picker
