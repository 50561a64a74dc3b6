// TFilterRun: the items of a collection that a filter keeps, matched in chunks on a worker pool.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <picklist/framework/objects/collection.h>
#include <picklist/picklist/item_filter.h>
#include <picklist/platform/export.h>
#include <picklist/platform/system/worker_pool.h>

namespace tui {

// One run at a time: Start makes the run before it stale, and its chunks that have not begun
// are skipped, those under way stop early; only the newest run's results come out, in list
// order, chunk by chunk as the ones before them are complete. The items are TPickItems; the
// filter sees each Text from byte Skip on. The collection must not change while a run reads
// it: Cancel (or the destructor) first.
class TUI_API TFilterRun {
public:
    static constexpr size_t ChunkItems = 16384;

    // APool runs the chunks; it must outlive the run.
    explicit TFilterRun(TWorkerPool& APool);
    ~TFilterRun();
    TFilterRun(const TFilterRun&) = delete;
    TFilterRun& operator=(const TFilterRun&) = delete;

    // Matches every item of List, or with Within only the items at those indices (ascending).
    void Start(const TCollection& List, const TItemFilter& Filter, size_t Skip,
               std::optional<std::vector<int32_t>> Within = std::nullopt);
    // Makes the run stale and waits until no chunk reads the collection.
    void Cancel();
    // Appends to Shown the list indices of the chunks completed in order since the last call;
    // true once the whole run has been taken (or there is none).
    bool Take(std::vector<int32_t>& Shown);
    // Runs a waiting chunk on the calling thread, or waits up to Ms for one to complete.
    void Help(int Ms);
    // The chunks that were matched to the end, of every run so far.
    size_t ChunksMatched() const { return Matched.load(); }

private:
    struct TRun;
    void MatchChunk(TRun& R, size_t Chunk) const;

    TWorkerPool& Pool;
    std::shared_ptr<TRun> Current;
    size_t Taken = 0;  // chunks of Current taken
    mutable std::atomic<size_t> Matched = 0;
};

}  // namespace tui
