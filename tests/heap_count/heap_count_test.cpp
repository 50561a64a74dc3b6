// Tests of the counting allocation functions: every form counts and gives back what it
// counted, from any thread, and sizes beyond any heap throw.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <picklist/heap_count/heap_count.h>
#include <picklist/platform/system/os_services.h>

#include "tests/support/sanitizers.h"

namespace tui {
namespace {

// What a block held costs the count, and whether releasing it gives that back.
struct THeldCost {
    int64_t Held;      // the count while the block is held, less the count before
    int64_t Returned;  // the count after the release, less the count before
};

// Where a held block escapes to, so that the compiler cannot leave its allocation out.
const void* volatile Escaped = nullptr;

// Reads the count before Hold, while the block is held and after Release. The count takes in other
// threads too, so nothing else may allocate or release between the readings; callers therefore
// check the result afterwards, not inside Hold or Release. Braces evaluate their members left to
// right, and the last reading has to stay behind Release. Hold must return an object pointer,
// which is stored in Escaped and handed to Release.
template <class THold, class TRelease>
THeldCost CostOf(THold Hold, TRelease Release) {
    const int64_t Before = HeapBytesHeld();
    auto Block = Hold();
    Escaped = Block;
    const int64_t WhileHeld = HeapBytesHeld();
    Release(Block);
    Escaped = nullptr;
    return {WhileHeld - Before, HeapBytesHeld() - Before};
}

// Aligned more strictly than plain operator new promises, so new and delete of this type pick the
// overloads taking an align_val_t. One object is 256 bytes, an array of three 768.
struct alignas(256) TAligned {
    char Bytes[256];
};

constexpr std::align_val_t BigAlign{alignof(TAligned)};
constexpr std::align_val_t Align64{64};

TEST(HeapCountTest, EveryFormCountsItsBlockUntilItsDeleteReleasesIt) {
    // Small and mid-sized blocks come from the allocator's free lists, the large one is a
    // mapping of its own.
    for (size_t Size : {size_t(1), size_t(24), size_t(4000), size_t(8) << 20}) {
        SCOPED_TRACE(Size);
        const THeldCost Array =
            CostOf([Size] { return new char[Size]; }, [](char* P) { delete[] P; });
        // A lower bound, since the count may include more than the bytes asked for; the balance
        // after the release has to be exact.
        EXPECT_GE(Array.Held, int64_t(Size));
        EXPECT_EQ(Array.Returned, 0);
        const THeldCost Sized = CostOf([Size] { return ::operator new(Size); },
                                       [Size](void* P) { ::operator delete(P, Size); });
        EXPECT_GE(Sized.Held, int64_t(Size));
        EXPECT_EQ(Sized.Returned, 0);
    }
    struct TCase {
        const char* Form;
        THeldCost Cost;
        int64_t Least;
    };
    // Each CostOf runs while the table is being filled, one after the other, and the loop below
    // merely checks the stored figures. The table is on the stack and its names are literals, so
    // it adds nothing to the count.
    const TCase Cases[] = {
        {"single", CostOf([] { return new int(7); }, [](int* P) { delete P; }), sizeof(int)},
        {"aligned", CostOf([] { return new TAligned; }, [](TAligned* P) { delete P; }), 256},
        {"aligned array", CostOf([] { return new TAligned[3]; }, [](TAligned* P) { delete[] P; }),
         768},
        {"nothrow", CostOf([] { return new (std::nothrow) int(7); }, [](int* P) { delete P; }),
         sizeof(int)},
        {"nothrow array",
         CostOf([] { return new (std::nothrow) char[100]; }, [](char* P) { delete[] P; }), 100},
        {"aligned nothrow",
         CostOf([] { return ::operator new(300, BigAlign, std::nothrow); },
                [](void* P) { ::operator delete(P, BigAlign, std::nothrow); }),
         300},
        {"aligned sized",
         CostOf([] { return ::operator new[](300, BigAlign); },
                [](void* P) { ::operator delete[](P, 300, BigAlign); }),
         300},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Form);
        EXPECT_GE(C.Cost.Held, C.Least);
        EXPECT_EQ(C.Cost.Returned, 0);
    }
}

// Each allocation function with each release function that may end its block: what the
// release gives back is what the allocation counted, to the byte.
TEST(HeapCountTest, EveryPairingOfAllocationAndReleaseGivesTheCountBackExactly) {
    using THold = void* (*)(size_t);
    using TRelease = void (*)(void*, size_t);
    // The lambdas capture nothing, so they convert to plain function pointers. The releases share
    // one signature, and the unsized ones ignore the size. The vectors do allocate, but before the
    // first reading is taken.
    const struct {
        const char* Form;
        THold Hold;
        std::vector<std::pair<const char*, TRelease>> Releases;
    } Forms[] = {
        {"new",
         [](size_t S) { return ::operator new(S); },
         {{"delete", [](void* P, size_t) { ::operator delete(P); }},
          {"sized", [](void* P, size_t S) { ::operator delete(P, S); }},
          {"nothrow", [](void* P, size_t) { ::operator delete(P, std::nothrow); }}}},
        {"new nothrow",
         [](size_t S) { return ::operator new(S, std::nothrow); },
         {{"delete", [](void* P, size_t) { ::operator delete(P); }},
          {"nothrow", [](void* P, size_t) { ::operator delete(P, std::nothrow); }}}},
        {"new[]",
         [](size_t S) { return ::operator new[](S); },
         {{"delete[]", [](void* P, size_t) { ::operator delete[](P); }},
          {"sized", [](void* P, size_t S) { ::operator delete[](P, S); }},
          {"nothrow", [](void* P, size_t) { ::operator delete[](P, std::nothrow); }}}},
        {"new[] nothrow",
         [](size_t S) { return ::operator new[](S, std::nothrow); },
         {{"delete[]", [](void* P, size_t) { ::operator delete[](P); }},
          {"nothrow", [](void* P, size_t) { ::operator delete[](P, std::nothrow); }}}},
        {"aligned new",
         [](size_t S) { return ::operator new(S, Align64); },
         {{"delete", [](void* P, size_t) { ::operator delete(P, Align64); }},
          {"sized", [](void* P, size_t S) { ::operator delete(P, S, Align64); }},
          {"nothrow", [](void* P, size_t) { ::operator delete(P, Align64, std::nothrow); }}}},
        {"aligned new nothrow",
         [](size_t S) { return ::operator new(S, Align64, std::nothrow); },
         {{"delete", [](void* P, size_t) { ::operator delete(P, Align64); }},
          {"nothrow", [](void* P, size_t) { ::operator delete(P, Align64, std::nothrow); }}}},
        {"aligned new[]",
         [](size_t S) { return ::operator new[](S, Align64); },
         {{"delete[]", [](void* P, size_t) { ::operator delete[](P, Align64); }},
          {"sized", [](void* P, size_t S) { ::operator delete[](P, S, Align64); }},
          {"nothrow", [](void* P, size_t) { ::operator delete[](P, Align64, std::nothrow); }}}},
        {"aligned new[] nothrow",
         [](size_t S) { return ::operator new[](S, Align64, std::nothrow); },
         {{"delete[]", [](void* P, size_t) { ::operator delete[](P, Align64); }},
          {"nothrow", [](void* P, size_t) { ::operator delete[](P, Align64, std::nothrow); }}}},
    };
    for (const auto& F : Forms) {
        for (const auto& Pairing : F.Releases) {
            const char* Name = Pairing.first;
            const TRelease Release = Pairing.second;
            for (size_t Size : {size_t(0), size_t(40), size_t(5000)}) {
                // Built before CostOf takes its first reading and dropped after the checks, so
                // memory for the text is not mistaken for a cost.
                SCOPED_TRACE(testing::Message() << F.Form << " / " << Name << ", " << Size);
                const THeldCost Cost =
                    CostOf([&] { return F.Hold(Size); }, [&](void* P) { Release(P, Size); });
                // A request for 0 bytes still has to yield a block of its own, hence at least 1
                // byte counted.
                EXPECT_GE(Cost.Held, int64_t(std::max<size_t>(Size, 1)));
                EXPECT_EQ(Cost.Returned, 0);
            }
        }
    }
}

TEST(HeapCountTest, AlignedBlocksAreAligned) {
    for (size_t Align : {size_t(32), size_t(256), size_t(4096)}) {
        SCOPED_TRACE(Align);
        const std::align_val_t A{Align};
        // For an alignment of 32 these are 1, 33 and 96 bytes: below the alignment, just past it
        // and a whole multiple.
        for (size_t Size : {size_t(1), Align + 1, 3 * Align}) {
            SCOPED_TRACE(Size);
            // The four blocks are held together, so one lucky address cannot be handed out again
            // and pass for several.
            void* const Blocks[] = {::operator new(Size, A), ::operator new[](Size, A),
                                    ::operator new(Size, A, std::nothrow),
                                    ::operator new[](Size, A, std::nothrow)};
            for (void* P : Blocks) EXPECT_EQ(reinterpret_cast<uintptr_t>(P) % Align, 0u);
            ::operator delete(Blocks[0], A);
            ::operator delete[](Blocks[1], A);
            ::operator delete(Blocks[2], A);
            ::operator delete[](Blocks[3], A);
        }
    }
}

// A failing allocation gives each new-handler its chance, and throws once there is none.
TEST(HeapCountTest, TheNewHandlerIsCalledUntilItGivesUp) {
#if defined(TUI_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator serves these and reports them itself";
#endif
    // A new-handler is a plain function pointer, so the lambda cannot capture and its counter has
    // to be static.
    static int Calls;
    Calls = 0;
    // Operator new calls the handler after a failed attempt and tries again. The third call
    // uninstalls the handler; the next failure finds none and throws, which makes 3 calls.
    const std::new_handler Saved = std::set_new_handler([] {
        if (++Calls == 3) std::set_new_handler(nullptr);
    });
    EXPECT_THROW(Escaped = ::operator new(SIZE_MAX), std::bad_alloc);
    EXPECT_EQ(Calls, 3);
    Calls = 0;
    // The first handler removed itself, so another is installed. This one gives up on its second
    // call, after which the nothrow form returns null instead of throwing.
    std::set_new_handler([] {
        if (++Calls == 2) std::set_new_handler(nullptr);
    });
    EXPECT_EQ(::operator new(SIZE_MAX, std::align_val_t(64), std::nothrow), nullptr);
    EXPECT_EQ(Calls, 2);
    // The handler belongs to the whole process, so later tests would inherit a change. EXPECT does
    // not leave the test on failure, so this line is still reached.
    std::set_new_handler(Saved);
}

TEST(HeapCountTest, BlocksOfOtherThreadsCount) {
    // The thread runs from before the first reading to after the last, so that only the
    // block falls between them; it allocates and the main thread releases.
    std::atomic<int> Step = 0;
    // Compares for equality, so neither side may move Step past a value the other is still waiting
    // for.
    auto AwaitStep = [&Step](int N) {
        while (Step.load() != N) std::this_thread::yield();
    };
    std::string* Block = nullptr;
    std::thread Other([&] {
        AwaitStep(1);
        // Block is an ordinary pointer. Writing it before Step becomes 2, and reading it after 2
        // was seen, is what keeps the hand-over free of a data race.
        Block = new std::string(1000, 'x');
        Step = 2;
        AwaitStep(3);
    });
    const THeldCost Cost = CostOf(
        [&] {
            // Inside Hold, so the first reading is already taken when the other thread allocates.
            Step = 1;
            AwaitStep(2);
            return Block;
        },
        [](std::string* P) { delete P; });
    // Ends the thread's last wait, without which join would block for ever.
    Step = 3;
    Other.join();
    // The string object and its 1000-character buffer are separate blocks, and delete gives back
    // both.
    EXPECT_GE(Cost.Held, 1000);
    EXPECT_EQ(Cost.Returned, 0);
}

TEST(HeapCountTest, SizesBeyondAnyHeapThrowOrGiveNull) {
#if defined(TUI_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator serves these and reports them itself";
#endif
    // Near SIZE_MAX, where rounding up to the alignment wraps round to a small size.
    for (size_t Size : {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX / 2 + 1}) {
        SCOPED_TRACE(Size);
        for (size_t Align : {size_t(1), size_t(64), size_t(4096)}) {
            SCOPED_TRACE(Align);
            // An alignment of 1 stands for the forms without an alignment argument.
            if (Align == 1) {
                EXPECT_THROW(Escaped = ::operator new(Size), std::bad_alloc);
                EXPECT_THROW(Escaped = ::operator new[](Size), std::bad_alloc);
                EXPECT_EQ(::operator new(Size, std::nothrow), nullptr);
                EXPECT_EQ(::operator new[](Size, std::nothrow), nullptr);
                continue;
            }
            const std::align_val_t A{Align};
            EXPECT_THROW(Escaped = ::operator new(Size, A), std::bad_alloc);
            EXPECT_THROW(Escaped = ::operator new[](Size, A), std::bad_alloc);
            EXPECT_EQ(::operator new(Size, A, std::nothrow), nullptr);
            EXPECT_EQ(::operator new[](Size, A, std::nothrow), nullptr);
        }
    }
    // SIZE_MAX / 8 objects of 256 bytes overflow size_t, so the new expression itself throws
    // std::bad_array_new_length, which derives from bad_alloc. Volatile keeps the compiler from
    // seeing a constant it could reject.
    volatile size_t Count = SIZE_MAX / 8;
    EXPECT_THROW(Escaped = new TAligned[Count], std::bad_alloc);
}

// The free-memory figure of the services follows the count when the count is linked.
TEST(HeapCountTest, IsTheHeldPartOfTheFreeHeapFigure) {
    // The allowance is a strict upper bound here, so the figure must already reflect some memory
    // held before the test's own block.
    const int64_t Free = Os().FreeHeap();
    EXPECT_GT(Free, 0);
    EXPECT_LT(Free, MaxHeapAllowance);
    auto* Block = new char[100000];
    Escaped = Block;
    EXPECT_LE(Os().FreeHeap(), Free - 100000);
    delete[] Block;
    // Exact equality requires that whatever was allocated since the first reading has been
    // released by now.
    EXPECT_EQ(Os().FreeHeap(), Free);
}

}  // namespace
}  // namespace tui
