// Static text: line breaks, centring and cutting to the view.
#include <gtest/gtest.h>

#include <picklist/framework/dialogs/static_text.h>

#include "tests/framework/dialog_test_support.h"

namespace tui {
namespace {

TEST(StaticText, LinesAreBrokenAtTheWidthAndCutToTheView) {
    // A leading \003 centres its own line only, with the odd blank on the right: "abc" in 6
    // columns gets 1 before and 2 after. An empty line uses up a row, which pushes "ef" out of the
    // view. A wide character needs two columns, so after "a日本" the sixth stays blank. The accent's
    // literal is split before "f", which would otherwise be read as another hex digit of the
    // escape.
    const struct {
        const char* Name;
        const char* Text;
        const char* Rows[3];
    } Cases[] = {
        {"short", "Name", {"Name  ", "      ", "      "}},
        {"broken at the width", "abcdefghij", {"abcdef", "ghij  ", "      "}},
        {"line ends", "ab\ncd\n\nef", {"ab    ", "cd    ", "      "}},
        {"centred lines", "\003ab\n\003abc", {"  ab  ", " abc  ", "      "}},
        {"cut below the view", "aaaaaabbbbbbccccccdddddd", {"aaaaaa", "bbbbbb", "cccccc"}},
        // Broken and centred by columns, never inside a character.
        {"two-byte letters", "ПриветМир", {"Привет", "Мир   ", "      "}},
        {"wide characters", "日本語です", {"日本語", "です  ", "      "}},
        {"a wide one at the edge", "a日本語", {"a日本 ", "語    ", "      "}},
        {"an accent with its letter",
         "abcde\xCC\x81"
         "f",
         {"abcde\xCC\x81"
          "f",
          "      ", "      "}},
        {"centred wide", "\003日本", {" 日本 ", "      ", "      "}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        test::TDialogScreen S;
        auto* D = new TDialog(TRect(0, 0, 10, 6), "");  // at screen (0, 1)
        D->Insert(new TStaticText(TRect(1, 1, 7, 4), C.Text));
        Desktop->Insert(D);
        // The text view is 6 columns by 3 rows. Its top is row 1 of a dialog that starts at screen
        // row 1, hence 2 + Y.
        for (int Y = 0; Y < 3; ++Y) EXPECT_EQ(S.Text(2 + Y, 1, 6), C.Rows[Y]);
        EXPECT_EQ(S.Colors(2, 1, 6), "nnnnnn");
    }
}

}  // namespace
}  // namespace tui
