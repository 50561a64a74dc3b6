// ParallelSort: std::sort on slices in threads, then merges of neighbouring slices in threads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace tui::picker {

// Sorts Items by Less (a strict weak order; equal items may come in any order) on up to
// MaxThreads threads; small inputs and one-core machines sort on the calling thread. Needs
// room for a second copy of Items while it merges.
template <class T, class TLess>
void ParallelSort(std::vector<T>& Items, TLess Less, unsigned MaxThreads = 8) {
    constexpr size_t MinSlice = 1 << 16;
    const size_t N = Items.size();
    const size_t Threads = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()),
                                             MaxThreads, std::max<size_t>(N / MinSlice, 1)});
    if (Threads < 2) {
        std::sort(Items.begin(), Items.end(), Less);
        return;
    }
    std::vector<size_t> Bounds;  // slice I is [Bounds[I], Bounds[I + 1])
    for (size_t I = 0; I <= Threads; ++I) Bounds.push_back(N * I / Threads);
    {
        std::vector<std::jthread> Workers;
        for (size_t I = 0; I < Threads; ++I) {
            Workers.emplace_back([&, I] {
                std::sort(Items.begin() + Bounds[I], Items.begin() + Bounds[I + 1], Less);
            });
        }
    }
    std::vector<T> Other(N);
    std::vector<T>* From = &Items;
    std::vector<T>* To = &Other;
    while (Bounds.size() > 2) {
        std::vector<size_t> Merged;
        {
            std::vector<std::jthread> Workers;
            for (size_t I = 0; I + 1 < Bounds.size(); I += 2) {
                Merged.push_back(Bounds[I]);
                const size_t A = Bounds[I], M = Bounds[I + 1];
                const size_t B = I + 2 < Bounds.size() ? Bounds[I + 2] : M;
                Workers.emplace_back([=, &Less] {
                    std::merge(From->begin() + A, From->begin() + M, From->begin() + M,
                               From->begin() + B, To->begin() + A, Less);
                });
            }
        }
        Merged.push_back(N);
        Bounds = std::move(Merged);
        std::swap(From, To);
    }
    if (From != &Items) Items.swap(*From);
}

}  // namespace tui::picker
