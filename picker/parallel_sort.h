// Work on the threads of a worker pool: InParallel spreads numbered jobs over them;
// ParallelSort sorts in place, partitioning around sampled pivots on threads and sorting the
// parts side by side.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <span>
#include <vector>

#include <picklist/platform/system/worker_pool.h>

namespace tui::picker {

// The threads worth using: one for each core that the CPU mask allows. (Capped at 8, 10M
// lines on 15 cores reached their first full frame about a quarter later.)
inline unsigned WorkerThreads() {
    return TWorkerPool::UsableCores();
}

// Runs Work(0) .. Work(Count - 1) on up to Threads threads of Pool, the calling one among
// them, and returns once all are done.
template <class TWork>
void InParallel(TWorkerPool& Pool, size_t Count, unsigned Threads, TWork&& Work) {
    Pool.ForEach(Count, std::max(Threads, 1u), [&Work](size_t I) { Work(I); });
}

// Runs Work(First, Last) on slices of [0, N) of at least MinSlice, one thread a slice.
template <class TWork>
void InSlices(TWorkerPool& Pool, size_t N, unsigned Threads, size_t MinSlice, TWork&& Work) {
    const size_t Slices = std::clamp<size_t>(N / MinSlice, 1, Threads);
    InParallel(Pool, Slices, unsigned(Slices),
               [&](size_t S) { Work(N * S / Slices, N * (S + 1) / Slices); });
}

// Swaps the items of Front, taken in order, with as many of Back, taken in order.
template <class T>
void SwapInOrder(std::vector<std::span<T>>& Front, std::vector<std::span<T>>& Back) {
    for (size_t F = 0, B = 0; F < Front.size();) {
        const size_t Count = std::min(Front[F].size(), Back[B].size());
        std::swap_ranges(Front[F].begin(), Front[F].begin() + Count, Back[B].begin());
        Front[F] = Front[F].subspan(Count);
        Back[B] = Back[B].subspan(Count);
        if (Front[F].empty()) ++F;
        if (Back[B].empty()) ++B;
    }
}

// Moves the items for which Pred holds before the others, on up to Threads threads, and returns
// how many there are. Each thread partitions a slice; then the items on the wrong side of the
// whole, the others in the front and the ones that hold in the back, swap places.
template <class T, class TPred>
size_t ParallelPartition(TWorkerPool& Pool, std::span<T> Items, TPred Pred, unsigned Threads) {
    const size_t N = Items.size();
    std::vector<size_t> Bounds, Holding(Threads);  // slice I is [Bounds[I], Bounds[I + 1])
    for (size_t I = 0; I <= Threads; ++I) Bounds.push_back(N * I / Threads);
    InParallel(Pool, Threads, Threads, [&](size_t I) {
        const auto First = Items.begin() + Bounds[I];
        Holding[I] = size_t(std::partition(First, Items.begin() + Bounds[I + 1], Pred) - First);
    });
    const size_t Total = std::accumulate(Holding.begin(), Holding.end(), size_t(0));
    std::vector<std::span<T>> Front, Back;  // as many wrong ones in each
    for (size_t I = 0; I < Threads; ++I) {
        const size_t Split = Bounds[I] + Holding[I];
        const size_t FrontEnd = std::min(Bounds[I + 1], Total);
        const size_t BackStart = std::max(Bounds[I], Total);
        if (Split < FrontEnd) Front.push_back(Items.subspan(Split, FrontEnd - Split));
        if (BackStart < Split) Back.push_back(Items.subspan(BackStart, Split - BackStart));
    }
    SwapInOrder(Front, Back);
    return Total;
}

// Sorts Items by Less (a strict weak order) in place on up to Threads threads; small inputs
// sort on the calling thread alone. Equal items may come in any order.
template <class T, class TLess>
void ParallelSort(TWorkerPool& Pool, std::span<T> Items, TLess Less, unsigned Threads) {
    constexpr size_t MinPart = 1 << 15;
    if (Threads < 2 || Items.size() < 2 * MinPart) {
        std::sort(Items.begin(), Items.end(), Less);
        return;
    }
    // The median of evenly spaced samples: some items sort before it, so both parts shrink.
    std::array<T, 31> Samples;
    for (size_t I = 0; I < Samples.size(); ++I) {
        Samples[I] = Items[Items.size() * I / Samples.size()];
    }
    std::nth_element(Samples.begin(), Samples.begin() + Samples.size() / 2, Samples.end(), Less);
    const T Pivot = Samples[Samples.size() / 2];
    const size_t Left = ParallelPartition(
        Pool, Items, [&](const T& X) { return Less(X, Pivot); }, Threads);
    // Threads in proportion to the parts, at least one each.
    const unsigned LeftThreads =
        std::clamp(unsigned(Threads * Left / Items.size()), 1u, Threads - 1);
    InParallel(Pool, 2, 2, [&](size_t Part) {
        if (Part == 0) {
            ParallelSort(Pool, Items.first(Left), Less, LeftThreads);
        } else {
            ParallelSort(Pool, Items.subspan(Left), Less, Threads - LeftThreads);
        }
    });
}

}  // namespace tui::picker
