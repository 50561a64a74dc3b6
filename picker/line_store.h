// TLineStore: copies of items, byte for byte, in large blocks that are never moved; splitting an
// item into the Text shown and the Value written.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace tui::picker {

class TLineStore {
public:
    // Appends a copy of Line.
    void Add(std::string_view Line);

    size_t Count() const { return Lines.size(); }
    std::string_view operator[](size_t Index) const { return Lines[Index]; }

private:
    struct TBlock {
        std::unique_ptr<char[]> Bytes;
        size_t Size = 0;
        size_t Used = 0;
    };

    std::vector<TBlock> Blocks;
    std::vector<std::string_view> Lines;
};

// Splits Item at the first Delimiter into the Text shown and the Value written. Without a
// delimiter, or when Item holds none, both are the whole item.
struct TSplitItem {
    std::string_view Text;
    std::string_view Value;
};
TSplitItem SplitItem(std::string_view Item, std::string_view Delimiter);

}  // namespace tui::picker
