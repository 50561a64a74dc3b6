// The pick list of the items: a TPickCollection in its own order and, for each of its
// indices, the item of the store that it shows; and what is written back once it is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picker/line_store.h"
#include "picklist/pick_item.h"

namespace tui::picker {

struct TItemRules {
    std::string_view Delimiter;
    bool Multi = false;
    bool SelectAll = false;
    std::span<const std::string> Selected;  // Texts to mark (Multi) or to focus
};

struct TPickList {
    // Items sorted as the collection sorts them (equal Texts in input order), no Value of
    // their own; empty items are left out. Marked as the rules say when Multi.
    std::unique_ptr<TPickCollection> List;
    std::vector<uint32_t> Lines;  // list index -> store index
    int32_t Focus = 0;            // the first item that a --selected Text named, else 0
    int LongestWidth = 0;         // display columns of the widest shown text
};

TPickList BuildPickList(const TLineStore& Store, const TItemRules& Rules);

// The store indices to write: with Multi the marked items in list order, or the Focused one
// when none is marked; without Multi the Focused one. Lines maps List's indices.
std::vector<uint32_t> ChosenItems(const TCollection& List, std::span<const uint32_t> Lines,
                                  bool Multi, int Focused);

// The Values of the chosen store items, each ended by a newline, or by NUL with Print0.
std::string FormOutput(const TLineStore& Store, std::span<const uint32_t> Chosen,
                       std::string_view Delimiter, bool Print0);

}  // namespace tui::picker
