// Tests of the programs' fatal way out: restore first, one line on standard error, exit code 2,
// once however many threads take it.
#include "programs/fatal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <picklist/platform/system/internal/file_descriptor.h>
#include <picklist/platform/terminal/internal/terminal_driver.h>

#include "tests/support/sanitizers.h"

namespace tui {
namespace {

// The whole of standard error: exactly Lines, each prefixed by the program's name.
std::string OnlyLines(const std::string& Lines) {
    // The anchors make any further output before or after the line a mismatch. Lines goes into the
    // pattern unescaped, so callers have to write it as a regular expression.
    return std::string("^") + program_invocation_short_name + ": " + Lines + "\n$";
}

void RestoreNote() {
    // Writes straight to the descriptor, so no buffered text can be lost or reordered when the
    // process exits.
    WriteAll(STDERR_FILENO, "restored\n");
}

// Storing the pointer in a volatile object keeps the compiler from dropping the allocation as
// unused.
void* volatile Sink = nullptr;

TEST(FatalErrorDeathTest, RestoresThenPrintsOneLineAndExitsWithCodeTwo) {
    // EXPECT_EXIT runs its statement in a child process, so neither the exit nor the hooks and
    // handlers set there reach the test program.
    EXPECT_EXIT(FatalError("collection index error"), ::testing::ExitedWithCode(2),
                OnlyLines("collection index error"));
    // The line end, the escape and DEL each become a blank. The dot in the pattern stands for the
    // '[', which would otherwise open a bracket expression.
    EXPECT_EXIT(FatalError("line\nbreak\x1b[0m\x7f"), ::testing::ExitedWithCode(2),
                OnlyLines("line break .0m "));
    EXPECT_EXIT(
        {
            SetAfterRestoreHook(RestoreNote);
            FatalError("first");
        },
        ::testing::ExitedWithCode(2),
        std::string("^restored\n") + program_invocation_short_name + ": first\n$");
}

TEST(FatalErrorDeathTest, EightThreadsAtOncePrintOneLine) {
    // The pattern has room for one message only, so a second thread that got its line out would
    // fail the test.
    EXPECT_EXIT(
        {
            std::vector<std::thread> Threads;
            for (int I = 0; I < 8; ++I) Threads.emplace_back([] { FatalError("at once"); });
            for (std::thread& T : Threads) T.join();
        },
        ::testing::ExitedWithCode(2), OnlyLines("at once"));
}

TEST(FatalErrorDeathTest, ReportsOutOfMemory) {
#if defined(TUI_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator reports this itself";
#endif
    // No allocator can grant half of the address space, so the request fails at once without using
    // up memory.
    EXPECT_EXIT(
        {
            InstallFatalHandlers();
            Sink = ::operator new(SIZE_MAX / 2);
        },
        ::testing::ExitedWithCode(2), OnlyLines("out of memory"));
}

TEST(FatalErrorDeathTest, ReportsAnUncaughtException) {
    struct TCase {
        const char* Name;
        void (*Throw)();
        const char* Line;
    };
    const TCase Cases[] = {
        {"runtime error", [] { throw std::runtime_error("disk on fire"); },
         "uncaught exception: disk on fire"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "out of memory"},
        {"not an exception", [] { throw 42; }, "uncaught exception"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // An exception that leaves a thread's function ends in std::terminate, out of reach of any
        // catch around the statement in the main thread.
        EXPECT_EXIT(
            {
                InstallFatalHandlers();
                std::thread([&C] { C.Throw(); }).join();  // from another thread
            },
            ::testing::ExitedWithCode(2), OnlyLines(C.Line));
    }
    // Here no exception is in flight, so there is no reason to name.
    EXPECT_EXIT(
        {
            InstallFatalHandlers();
            std::terminate();
        },
        ::testing::ExitedWithCode(2), OnlyLines("terminated"));
}

TEST(FatalReasonTest, OutOfMemoryOrWhatTheExceptionSays) {
    EXPECT_EQ(FatalReason(std::bad_alloc()), "out of memory");
    EXPECT_EQ(FatalReason(std::bad_array_new_length()), "out of memory");
    EXPECT_EQ(FatalReason(std::out_of_range("collection index out of range")),
              "collection index out of range");
}

}  // namespace
}  // namespace tui
