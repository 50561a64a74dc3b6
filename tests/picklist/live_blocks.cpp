// Heap accounting for the picklist tests: global operator new and delete are replaced.
#include "tests/picklist/live_blocks.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace tui {

namespace {

// Initialised at compile time, so allocations made by static constructors before main are counted
// too.
std::atomic<long> Live{0};

constexpr int LogCapacity = 256;
// Filled inside operator delete, so it must not allocate.
const void* Log[LogCapacity];
std::atomic<int> LogCount{0};
std::atomic<bool> Logging{false};

void* Allocate(std::size_t Size) {
    // malloc(0) may return null, which would look like a failed allocation, so an empty request
    // takes one byte.
    void* P = std::malloc(Size ? Size : 1);
    if (!P) throw std::bad_alloc();
    ++Live;
    return P;
}

void Release(void* P) {
    if (!P) return;
    --Live;
    if (Logging) {
        // The atomic increment gives each thread its own slot. Past the capacity the count goes on
        // but nothing is stored.
        int I = LogCount++;
        if (I < LogCapacity) Log[I] = P;
    }
    std::free(P);
}

}  // namespace

long LiveBlocks() {
    return Live;
}

TDeleteLog::TDeleteLog() {
    // The count is reset before logging starts, so a new log begins at slot 0.
    LogCount = 0;
    Logging = true;
}

TDeleteLog::~TDeleteLog() {
    Logging = false;
}

std::vector<const void*> TDeleteLog::Deleted() const {
    // LogCount can exceed the array: after 300 deletions the first 256 are returned.
    return std::vector<const void*>(Log, Log + std::min(LogCount.load(), LogCapacity));
}

}  // namespace tui

void* operator new(std::size_t Size) {
    return tui::Allocate(Size);
}
void* operator new[](std::size_t Size) {
    return tui::Allocate(Size);
}
// The library's own temporary buffers (std::stable_sort's) come from these and go back through
// the sized delete: they must be ours too.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    try {
        return tui::Allocate(Size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t Size, const std::nothrow_t& Tag) noexcept {
    return operator new(Size, Tag);
}
void operator delete(void* P, const std::nothrow_t&) noexcept {
    tui::Release(P);
}
void operator delete[](void* P, const std::nothrow_t&) noexcept {
    tui::Release(P);
}
void operator delete(void* P) noexcept {
    tui::Release(P);
}
void operator delete[](void* P) noexcept {
    tui::Release(P);
}
void operator delete(void* P, std::size_t) noexcept {
    tui::Release(P);
}
void operator delete[](void* P, std::size_t) noexcept {
    tui::Release(P);
}
