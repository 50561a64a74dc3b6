// The global allocation functions of a program that links tui::heap_count, which keep a count
// of the bytes they hand out, and the reading of that count.
//
// Each block comes from the C library's malloc family and counts as malloc_usable_size says,
// at allocation and at release alike, so the count returns exactly to where it was once
// every block is released, whichever form of delete releases it. Under the address sanitizer
// the functions stay the sanitizer's own (it checks that news and deletes match) and its
// count of allocated bytes is read instead.
#include <cstddef>
#include <cstdint>

#include <picklist/heap_count/heap_count.h>

#if defined(__SANITIZE_ADDRESS__)
#define TUI_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUI_SANITIZED_HEAP 1
#endif
#endif

#ifdef TUI_SANITIZED_HEAP

extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace tui {

int64_t HeapBytesHeld() {
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
}

}  // namespace tui

#else

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace tui {

namespace {

// The count in a few shards, each on a cache line of its own, so that threads allocating at
// once do not queue on one line; a block may be counted in one shard and released in another.
// Relaxed: the count is a statistic, not a lock; every thread's changes reach it.
constexpr size_t ShardCount = 16;
struct alignas(64) TShard {
    std::atomic<int64_t> Bytes{0};
};
constinit TShard Shards[ShardCount];
constinit std::atomic<size_t> NextShard{0};

std::atomic<int64_t>& MyShard() {
    thread_local const size_t Mine = NextShard.fetch_add(1, std::memory_order_relaxed) % ShardCount;
    return Shards[Mine].Bytes;
}

void* Counted(void* P) {
    if (P) MyShard().fetch_add(int64_t(::malloc_usable_size(P)), std::memory_order_relaxed);
    return P;
}

void Release(void* P) noexcept {
    if (!P) return;
    MyShard().fetch_sub(int64_t(::malloc_usable_size(P)), std::memory_order_relaxed);
    std::free(P);
}

// Alignment beyond malloc's; aligned_alloc wants a size that is a multiple of it, and a size
// that cannot be rounded up to one is more than any heap holds.
void* TryAllocate(size_t Size, size_t Align) {
    if (Align <= alignof(std::max_align_t)) return std::malloc(Size);
    if (Size > SIZE_MAX - (Align - 1)) return nullptr;
    return std::aligned_alloc(Align, (Size + Align - 1) / Align * Align);
}

// The allocation loop of operator new: the new-handler gets its chances, then bad_alloc.
void* Allocate(size_t Size, size_t Align = alignof(std::max_align_t)) {
    if (Size == 0) Size = 1;
    for (;;) {
        if (void* P = TryAllocate(Size, Align)) return Counted(P);
        std::new_handler Handler = std::get_new_handler();
        if (!Handler) throw std::bad_alloc();
        Handler();
    }
}

void* AllocateOrNull(size_t Size, size_t Align = alignof(std::max_align_t)) noexcept {
    try {
        return Allocate(Size, Align);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

int64_t HeapBytesHeld() {
    int64_t Held = 0;
    for (const TShard& Shard : Shards) Held += Shard.Bytes.load(std::memory_order_relaxed);
    return Held;
}

}  // namespace tui

using tui::Allocate;
using tui::AllocateOrNull;
using tui::Release;

void* operator new(size_t Size) {
    return Allocate(Size);
}
void* operator new[](size_t Size) {
    return Allocate(Size);
}
void* operator new(size_t Size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(Size);
}
void* operator new[](size_t Size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(Size);
}
void* operator new(size_t Size, std::align_val_t Align) {
    return Allocate(Size, size_t(Align));
}
void* operator new[](size_t Size, std::align_val_t Align) {
    return Allocate(Size, size_t(Align));
}
void* operator new(size_t Size, std::align_val_t Align, const std::nothrow_t&) noexcept {
    return AllocateOrNull(Size, size_t(Align));
}
void* operator new[](size_t Size, std::align_val_t Align, const std::nothrow_t&) noexcept {
    return AllocateOrNull(Size, size_t(Align));
}

void operator delete(void* P) noexcept {
    Release(P);
}
void operator delete[](void* P) noexcept {
    Release(P);
}
void operator delete(void* P, size_t) noexcept {
    Release(P);
}
void operator delete[](void* P, size_t) noexcept {
    Release(P);
}
void operator delete(void* P, const std::nothrow_t&) noexcept {
    Release(P);
}
void operator delete[](void* P, const std::nothrow_t&) noexcept {
    Release(P);
}
void operator delete(void* P, std::align_val_t) noexcept {
    Release(P);
}
void operator delete[](void* P, std::align_val_t) noexcept {
    Release(P);
}
void operator delete(void* P, size_t, std::align_val_t) noexcept {
    Release(P);
}
void operator delete[](void* P, size_t, std::align_val_t) noexcept {
    Release(P);
}
void operator delete(void* P, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(P);
}
void operator delete[](void* P, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(P);
}

#endif
