// The exit sequence of the terminal modes for each kind of report a mode can get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <picklist/platform/terminal/internal/terminal_modes.h>

namespace tui {
namespace {

// The exit sequence after the terminal answered Answers.
std::string ExitAfter(std::string_view Answers) {
    TInputDecoder Decoder;
    std::vector<TInputRecord> Out;
    Decoder.Feed(Answers, Out);
    TTerminalModes Modes;
    Modes.Take(Decoder);
    char Buffer[TTerminalModes::ExitCapacity];
    return std::string(Buffer, Modes.Exit(Buffer, false));
}

TEST(TerminalModes, EachReportOfAModeGivesItsWayBack) {
    // DECRPM: 1 set, 2 reset, 3 permanently set, 4 permanently reset, 0 not recognised; no
    // answer: the mode's default (autowrap, 7, on).
    const struct {
        const char* Answer;
        const char* Back;  // what the exit sends for autowrap; empty: nothing
    } Cases[] = {
        {"\x1b[?7;1$y", "\x1b[?7h"}, {"\x1b[?7;2$y", "\x1b[?7l"}, {"\x1b[?7;3$y", "\x1b[?7h"},
        {"\x1b[?7;4$y", "\x1b[?7l"}, {"\x1b[?7;0$y", ""},         {"", "\x1b[?7h"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(C.Answer)));
        const std::string Exit = ExitAfter(C.Answer);
        const bool Set = Exit.find("\x1b[?7h") != std::string::npos;
        const bool Reset = Exit.find("\x1b[?7l") != std::string::npos;
        EXPECT_EQ(Set ? "\x1b[?7h" : Reset ? "\x1b[?7l" : "", std::string(C.Back));
        EXPECT_FALSE(Set && Reset);
    }
}

}  // namespace
}  // namespace tui
