// Sorting pick items by their texts on threads, stable, in little extra memory.
#pragma once

#include <cstdint>
#include <span>

#include <picklist/picklist/pick_item.h>
#include <picklist/picklist/text_order.h>
#include <picklist/platform/system/worker_pool.h>

namespace tui::picker {

// Puts the pick items List in the Order of their texts (CompareTexts; Input leaves them as
// they are), equal texts in the order they had. The texts must hold no NUL byte. Returns the
// new index of the first item, in the new order, of those that were at the indices Named
// (ascending), or -1 when Named is empty. Works on the threads of Pool.
int SortByText(std::span<PPickItem> List, std::span<const uint32_t> Named, TTextOrder Order,
               TWorkerPool& Pool);

}  // namespace tui::picker
