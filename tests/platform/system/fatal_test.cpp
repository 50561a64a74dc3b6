// Tests of the fatal way out: restore first, one line on standard error, exit code 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include <picklist/platform/system/internal/fatal.h>
#include <picklist/platform/system/internal/file_descriptor.h>

#include "tests/support/sanitizers.h"

namespace tui {
namespace {

// The whole of standard error: exactly Lines, each prefixed by the program's name.
std::string OnlyLines(const std::string& Lines) {
    // The result is a regular expression, so special characters in Lines act as such. The anchors
    // are needed because a death test otherwise accepts a match anywhere in the output.
    return std::string("^") + program_invocation_short_name + ": " + Lines + "\n$";
}

// Writes straight to the descriptor, without a buffer, so that its place before the message is the
// true order.
void RestoreNote() {
    WriteAll(STDERR_FILENO, "restored\n");
}

// Storing the pointer in a volatile keeps the compiler from dropping an allocation whose result is
// unused.
void* volatile Sink = nullptr;

TEST(FatalErrorDeathTest, PrintsOneLineAndExitsWithCodeTwo) {
    EXPECT_EXIT(FatalError("collection index error"), ::testing::ExitedWithCode(2),
                OnlyLines("collection index error"));
    // The line feed, the escape and the DEL each come out as a blank. The '.' in the pattern
    // matches the '[', which is special in a regular expression.
    EXPECT_EXIT(FatalError("line\nbreak\x1b[0m\x7f"), ::testing::ExitedWithCode(2),
                OnlyLines("line break .0m "));
}

// FatalError runs the exit handlers, and the one set here calls it again. The second message is
// still printed and the code stays 2, but "restored" must not appear twice.
TEST(FatalErrorDeathTest, RunsTheRestoreHookFirstAndOnce) {
    EXPECT_EXIT(
        {
            SetRestoreHook(RestoreNote);
            std::atexit([] { FatalError("again"); });
            FatalError("first");
        },
        ::testing::ExitedWithCode(2),
        std::string("^restored\n") + program_invocation_short_name + ": first\n" +
            program_invocation_short_name + ": again\n$");
}

TEST(FatalErrorDeathTest, ReportsOutOfMemory) {
#if defined(TUI_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator reports this itself";
#endif
    EXPECT_EXIT(
        {
            InstallFatalHandlers();
            Sink = ::operator new(SIZE_MAX / 2);
        },
        ::testing::ExitedWithCode(2), OnlyLines("out of memory"));
}

TEST(FatalErrorDeathTest, ReportsAnUncaughtException) {
    EXPECT_EXIT(
        {
            InstallFatalHandlers();
            try {
                throw std::runtime_error("disk on fire");
            } catch (...) {
                // Called inside the catch block, where the exception is still the current one and
                // the handler can read its text. The second case has none and gives the plain
                // message.
                std::terminate();
            }
        },
        ::testing::ExitedWithCode(2), OnlyLines("uncaught exception: disk on fire"));
    EXPECT_EXIT(
        {
            InstallFatalHandlers();
            std::terminate();
        },
        ::testing::ExitedWithCode(2), OnlyLines("terminated"));
}

}  // namespace
}  // namespace tui
