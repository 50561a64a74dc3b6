// TLineStore: reading standard input in blocks, items as views into them; splitting an item.
#include "picker/line_store.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tui::picker {

namespace {

constexpr size_t BlockSize = size_t(4) << 20;
constexpr size_t MinRead = 64 << 10;

}  // namespace

char* TLineStore::Reserve(size_t Need, size_t Keep) {
    if (!Blocks.empty() && Blocks.back().Size - Blocks.back().Used >= Need) {
        return Blocks.back().Bytes.get() + Blocks.back().Used;
    }
    TBlock Block;
    Block.Size = std::max(BlockSize, 2 * (Keep + Need));
    Block.Bytes.reset(new char[Block.Size]);
    if (Keep > 0) {
        TBlock& Last = Blocks.back();
        Last.Used -= Keep;
        std::memcpy(Block.Bytes.get(), Last.Bytes.get() + Last.Used, Keep);
        Block.Used = Keep;
    }
    Blocks.push_back(std::move(Block));
    return Blocks.back().Bytes.get() + Keep;
}

void TLineStore::Add(std::string_view Line) {
    char* At = Reserve(Line.size(), 0);
    std::memcpy(At, Line.data(), Line.size());
    Blocks.back().Used += Line.size();
    Lines.emplace_back(At, Line.size());
}

bool TLineStore::ReadAll(int Fd, char Separator, const std::function<void(size_t)>& Tick) {
    size_t Pending = 0;  // bytes of an item not yet ended, at the end of the last block
    for (;;) {
        pollfd P{Fd, POLLIN, 0};
        if (::poll(&P, 1, TickMs) == 0) {
            if (Tick) Tick(Lines.size());
            continue;
        }
        char* At = Reserve(MinRead, Pending);
        TBlock& Block = Blocks.back();
        const ssize_t Got = ::read(Fd, At, Block.Size - Block.Used);
        if (Got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (Got < 0) return false;
        if (Got == 0) break;
        Block.Used += size_t(Got);
        const char* Start = Block.Bytes.get() + Block.Used - Got - Pending;
        const char* End = Block.Bytes.get() + Block.Used;
        for (const char* Sep; (Sep = static_cast<const char*>(
                                   std::memchr(Start, Separator, size_t(End - Start))));
             Start = Sep + 1) {
            Lines.emplace_back(Start, size_t(Sep - Start));
        }
        Pending = size_t(End - Start);
        if (Tick) Tick(Lines.size());
    }
    if (Pending > 0) {
        const TBlock& Block = Blocks.back();
        Lines.emplace_back(Block.Bytes.get() + Block.Used - Pending, Pending);
    }
    return true;
}

TSplitItem SplitItem(std::string_view Item, std::string_view Delimiter) {
    const size_t At = Delimiter.empty() ? std::string_view::npos : Item.find(Delimiter);
    if (At == std::string_view::npos) return {Item, Item};
    return {Item.substr(0, At), Item.substr(At + Delimiter.size())};
}

}  // namespace tui::picker
