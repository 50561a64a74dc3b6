// Tests written with the test kit: a view of one's own in a dialog, and the colour dialog of the
// colour picker example run modally on the headless screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/testkit/test_app.h>

#include "colour_picker/colour_dialog.h"
#include "testing/counter_view.h"

using namespace tui;
using tui::test::CharKey;
using tui::test::TTestApp;

namespace {

// A dialog at (10, 4) on the desktop with the counter at (2, 2) inside: screen row 1 + 4 + 2,
// columns 12 to 25.
class CounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* Dialog = new TDialog(TRect(10, 4, 40, 10), "Counter");
        Counter = new TCounterView(TRect(2, 2, 16, 3));
        Dialog->Insert(Counter);
        Desktop->Insert(Dialog);
        T.Pump();
    }
    // The counter's 14 cells, found on its row by their text (rows come back as UTF-8, so
    // byte offsets are not columns once a frame or the desktop stands before them).
    std::string Shown() {
        const std::string Row = T.Row(7);
        const size_t At = Row.find("Count: ");
        return At == std::string::npos ? Row : Row.substr(At, 14);
    }

    TTestApp<> T;
    TCounterView* Counter = nullptr;  // owned by the dialog, which the desktop owns
};

TEST_F(CounterTest, KeysAndClicksChangeTheCountShownButNeverBelowZero) {
    EXPECT_EQ(Shown(), "Count: 0      ");
    T.Key(CharKey('+'));
    T.Key(CharKey('+'));
    T.Pump();
    EXPECT_EQ(Shown(), "Count: 2      ");
    for (int I = 0; I < 3; ++I) T.Key(CharKey('-'));
    T.Pump();
    EXPECT_EQ(Shown(), "Count: 0      ");
    T.Click(14, 7);
    T.Pump();
    EXPECT_EQ(Counter->Count, 1);
    EXPECT_EQ(Shown(), "Count: 1      ");
}

TEST_F(CounterTest, TheFocusChangesTheColour) {
    const std::string Focused = T.Attrs(7).substr(12, 14);
    Counter->SetState(sfFocused, false);
    const std::string Unfocused = T.Attrs(7).substr(12, 14);
    EXPECT_EQ(Focused, std::string(14, 'f'));    // a selected button
    EXPECT_EQ(Unfocused, std::string(14, 'n'));  // a dialog's static text
}

// The colour dialog, fed keys before it runs; Esc once they are used up, so it always ends.
class ColourDialogTest : public ::testing::Test {
protected:
    std::optional<std::string> Choose() {
        T.Driver.FallbackKey = kbEsc;
        return ChooseColour({"Red", "Green", "Blue"});
    }
    void Type(const std::string& Text) {
        for (char Ch : Text) T.Key(CharKey(Ch));
    }

    TTestApp<> T;
};

TEST_F(ColourDialogTest, UpOpensTheSortedListAndOkReturnsThePickedValue) {
    T.Key(kbUp);     // the pick dialog: Blue, Green, Red
    T.Key(kbDown);   // Green
    T.Key(kbEnter);  // taken into the input line
    T.Key(kbEnter);  // OK
    EXPECT_EQ(Choose(), "Green");
}

TEST_F(ColourDialogTest, TypedTextIsReturnedAndCancelReturnsNothing) {
    Type("Teal");
    T.Key(kbEnter);
    EXPECT_EQ(Choose(), "Teal");
    Type("Teal");
    T.Key(kbEsc);
    EXPECT_EQ(Choose(), std::nullopt);
}

}  // namespace
