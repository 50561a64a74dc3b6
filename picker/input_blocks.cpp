// ReadBlocks: one block filling up, cut after its last separator when it goes out; copies.
#include "picker/input_blocks.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace tui::picker {

namespace {

constexpr size_t BlockSize = size_t(1) << 20;
constexpr uint64_t PauseSendMs = 10;

uint64_t NowMs() {
    timespec T{};
    ::clock_gettime(CLOCK_MONOTONIC, &T);
    return uint64_t(T.tv_sec) * 1000 + uint64_t(T.tv_nsec) / 1000000;
}

// The block being filled and the way its whole items go out.
class TFilling {
public:
    TFilling(char ASeparator, const std::function<void(TBlock)>& AOnBlock)
        : Separator(ASeparator), OnBlock(AOnBlock) {
        Renew(nullptr, 0);
    }

    char* Free() { return Block.Bytes.get() + Used; }
    size_t Room() const { return Block.Size - Used; }
    void Filled(size_t Bytes) { Used += Bytes; }

    // Hands out the whole items, keeping the item not yet ended; when there are none and the
    // block is full, makes it larger.
    void SendWholeItems() {
        const size_t Cut = std::string_view(Block.Bytes.get(), Used).rfind(Separator);
        if (Cut != std::string_view::npos) {
            Send(Cut + 1);
        } else if (Room() == 0) {
            Renew(Block.Bytes.get(), Used);
        }
    }

    // Whether an item has ended in the block, to go out with SendWholeItems.
    bool HasWholeItems() const {
        return std::string_view(Block.Bytes.get(), Used).find(Separator) != std::string_view::npos;
    }

    // Hands out everything, the last item whether or not it ended.
    void SendAll() {
        if (Used > 0) Send(Used);
    }

private:
    // Sends the first Bytes of the block and moves the rest into a new one.
    void Send(size_t Bytes) {
        TBlock Full = std::move(Block);
        Renew(Full.Bytes.get() + Bytes, Used - Bytes);
        Full.Size = Bytes;
        OnBlock(std::move(Full));
    }

    // Makes the block a new one that starts with the Keep bytes at From and has room for more.
    void Renew(const char* From, size_t Keep) {
        TBlock New;
        New.Size = std::max(BlockSize, 2 * Keep);
        New.Bytes.reset(new char[New.Size]);
        if (Keep > 0) std::memcpy(New.Bytes.get(), From, Keep);
        Block = std::move(New);
        Used = Keep;
    }

    const char Separator;
    const std::function<void(TBlock)>& OnBlock;
    TBlock Block;
    size_t Used = 0;
};

}  // namespace

TBlock BlockOf(std::string_view Bytes) {
    TBlock Block;
    Block.Size = Bytes.size();
    Block.Bytes.reset(new char[Bytes.size()]);
    std::copy(Bytes.begin(), Bytes.end(), Block.Bytes.get());
    return Block;
}

bool ReadBlocks(int Fd, char Separator, const std::function<void()>& Tick,
                const std::function<void(TBlock)>& OnBlock) {
    TFilling Filling(Separator, OnBlock);
    uint64_t LastMs = NowMs();
    uint64_t LastPauseMs = 0;  // when a pause last sent a block
    auto Ticked = [&] {
        if (Tick) Tick();
        Filling.SendWholeItems();
        LastMs = NowMs();
    };
    for (;;) {
        pollfd P{Fd, POLLIN, 0};
        int Ready = ::poll(&P, 1, 0);
        if (Ready == 0) {
            // The input pauses: what came goes out now, not after the pause (unless a block
            // went out just now: a fast writer pauses all the time, between small reads).
            if (NowMs() - LastPauseMs >= PauseSendMs) {
                Filling.SendWholeItems();
                LastPauseMs = NowMs();
            }
            // Items that a pause just after another held back wait PauseSendMs at most.
            Ready = ::poll(&P, 1, Filling.HasWholeItems() ? int(PauseSendMs) : ReadTickMs);
        }
        if (Ready == 0) {
            Ticked();
            continue;
        }
        if (Filling.Room() == 0) Filling.SendWholeItems();
        const ssize_t Got = ::read(Fd, Filling.Free(), Filling.Room());
        if (Got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (Got < 0) return false;
        if (Got == 0) break;
        Filling.Filled(size_t(Got));
        if (NowMs() - LastMs >= uint64_t(ReadTickMs)) Ticked();
    }
    Filling.SendAll();
    return true;
}

}  // namespace tui::picker
