// TLineStore: the original items, byte for byte, in large blocks that are never moved.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace tui::picker {

class TLineStore {
public:
    // Appends a copy of Line.
    void Add(std::string_view Line);
    // Reads Fd to its end, one item per Separator; a last item without one counts too.
    // Tick(Items so far) is called about every TickMs while the reading lasts, also while no
    // data comes. Returns false with errno set on a read error; the items read stay.
    bool ReadAll(int Fd, char Separator, const std::function<void(size_t)>& Tick);

    size_t Count() const { return Lines.size(); }
    std::string_view operator[](size_t Index) const { return Lines[Index]; }

    static constexpr int TickMs = 100;

private:
    struct TBlock {
        std::unique_ptr<char[]> Bytes;
        size_t Size = 0;
        size_t Used = 0;
    };
    // Room for at least Need more bytes at the end of the last block; Keep bytes at the end
    // of the last block (an item not yet complete) move into a new block when there is none.
    char* Reserve(size_t Need, size_t Keep);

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
