// Command numbers of the pick-list components.
#pragma once

#include <cstdint>

#include <picklist/platform/requires_cxx20.h>

namespace tui {

enum : uint16_t {
    cmItemFocused = 996,  // broadcast to a pick list box's owner; InfoPtr: the focused PPickItem
    cmRestoreItems = 997,
    cmDeleteItem = 998,
    cmAddItem = 999,
    cmSelectItem = 1000,
};

}  // namespace tui
