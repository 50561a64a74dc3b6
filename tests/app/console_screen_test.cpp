// Tests of the console painting on the application's screen.
#include "app/console_screen.h"

#include <gtest/gtest.h>

#include <picklist/platform/text/graphemes.h>
#include <picklist/testkit/test_app.h>

namespace tui {
namespace {

// Views are drawn first and the console is painted on top of them, so the rest of each row must
// still show what the views left there.
TEST(ApplicationConsoleScreenTest, LinesAppearOverTheViewsOnceFlushed) {
    test::TTestApp<> T(20, 5);
    TApplicationConsoleScreen Screen;
    TConsoleOutput Out(-1, TConsoleOutput::TMode::Screen);
    Out.SetScreen(&Screen);
    const std::string Top = T.Row(0);
    const std::string Desktop = T.Row(1);

    Out.WriteLine("first");
    Out.WriteLine("second\x01");
    // Reads the driver directly, since T.Row would flush the application first.
    EXPECT_EQ(T.Driver.RowText(0), Top) << "shown only when flushed";
    Out.Flush();
    // SkipWidth turns five columns into a byte offset, because the characters of a row may take
    // several bytes each.
    EXPECT_EQ(T.Driver.RowText(0), "first" + Top.substr(SkipWidth(Top, 5)));
    EXPECT_EQ(T.Driver.RowText(1), "second☺" + Desktop.substr(SkipWidth(Desktop, 7)))
        << "a control code shows as its symbol";
    EXPECT_EQ(T.Driver.At(0, 1).Attr, 0x07);
}

TEST(ApplicationConsoleScreenTest, NoApplicationMeansNoScreen) {
    TApplicationConsoleScreen Screen;
    // With no application built, Cells gives an empty picture and Show has to return normally.
    EXPECT_TRUE(Screen.Cells().Cells.empty());
    Screen.Show();
}

}  // namespace
}  // namespace tui
