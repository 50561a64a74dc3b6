// TFileItems: the file items of a directory listing, made on the listing's threads a batch at
// a time, each batch a run in list order, then merged into one list under unique Texts.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <picklist/picklist/pick_item.h>
#include <picklist/platform/system/directory_listing.h>

namespace tui {

class TFileItems {
public:
    TFileItems() = default;
    // Frees the items that no list took.
    ~TFileItems();
    TFileItems(const TFileItems&) = delete;
    TFileItems& operator=(const TFileItems&) = delete;

    // Makes the items of the ordinary files of Batch (see BuildFileList) as one run in list
    // order: by Text, equal Texts by their whole names. Safe on several threads at once.
    void AddBatch(std::span<const TFileEntry> Batch);
    // The items made so far.
    size_t Count() const { return Made.load(std::memory_order_relaxed); }
    // Merges the runs into List, an empty collection refusing duplicates, which takes the
    // items over. Of a row of equal Texts the first keeps its Text; the others get counter
    // suffixes ("~1", ...) in place of their Text's last characters, each the first that no
    // item holds. Going(items placed) is asked now and then; false from it stops the merge
    // (List keeps the items placed, the others go with this) and is returned.
    bool MergeInto(TPickCollection& List, const std::function<bool(size_t)>& Going);

private:
    struct TRun {
        std::vector<PPickItem> Items;
        size_t Taken = 0;  // the items before it belong to a list
    };
    class TMerge;

    std::mutex Lock;
    std::vector<TRun> Runs;  // under Lock while batches come
    // The whole names (as EscapedText gives them) of the items whose Text cut them.
    std::unordered_map<PPickItem, std::string> CutNames;  // under Lock while batches come
    std::atomic<size_t> Made = 0;
};

}  // namespace tui
