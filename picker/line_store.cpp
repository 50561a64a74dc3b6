// TLineStore: copies in blocks, items as views into them; splitting an item.
#include "picker/line_store.h"

#include <algorithm>
#include <cstring>

namespace tui::picker {

namespace {

// Keeps copies of lines packed end to end in large buffers, where views of them stay valid as more
// are added, and cuts items in two at a delimiter.
constexpr size_t BlockSize = size_t(1) << 20;

}  // namespace

void TLineStore::Add(std::string_view Line) {
    // A line longer than the room left opens a new block; the old tail stays unused.
    if (Blocks.empty() || Blocks.back().Size - Blocks.back().Used < Line.size()) {
        TBlock Block;
        Block.Size = std::max(BlockSize, Line.size());
        Block.Bytes.reset(new char[Block.Size]);
        Blocks.push_back(std::move(Block));
    }
    TBlock& Block = Blocks.back();
    char* At = Block.Bytes.get() + Block.Used;
    std::memcpy(At, Line.data(), Line.size());
    Block.Used += Line.size();
    Lines.emplace_back(At, Line.size());
}

TSplitItem SplitItem(std::string_view Item, std::string_view Delimiter) {
    const size_t At = Delimiter.empty() ? std::string_view::npos : Item.find(Delimiter);
    if (At == std::string_view::npos) return {Item, Item};
    // With ":" the item "a:b:c" gives "a" and "b:c".
    return {Item.substr(0, At), Item.substr(At + Delimiter.size())};
}

}  // namespace tui::picker
