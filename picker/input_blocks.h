// Reading a descriptor to its end in blocks of whole items, handed out while reading goes on.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace tui::picker {

struct TBlock {
    std::unique_ptr<char[]> Bytes;
    size_t Size = 0;

    std::string_view View() const { return {Bytes.get(), Size}; }
};

// A block that holds a copy of Bytes.
TBlock BlockOf(std::string_view Bytes);

// Reads Fd to its end and hands each block read to OnBlock. Every item in a block ends with
// Separator, except the last item of the input, which may lack it. A block goes out once it is
// full, when the input pauses (at most every 10 ms), and about every TickMs while data comes, so
// that its items need not wait for the rest.
// Tick() is called about every TickMs while the reading lasts, also while no data comes.
// Returns false with errno set on a read error; the blocks handed out stay out.
bool ReadBlocks(int Fd, char Separator, const std::function<void()>& Tick,
                const std::function<void(TBlock)>& OnBlock);

constexpr int ReadTickMs = 100;

}  // namespace tui::picker
