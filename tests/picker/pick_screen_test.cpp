// picklist's dialog on a headless screen: its layout, the keys that end it, what it took.
#include "picker/pick_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <picklist/testkit/test_app.h>

namespace tui::picker {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PickLayout, ColumnsAndWidthFollowThePickButtonRulesWithinTheScreen) {
    struct TCase {
        TPoint Screen;
        int Count, Longest, Columns, MinWidth;
        int ExpectedColumns, ExpectedWidth;
    };
    const std::vector<TCase> Cases = {
        {{80, 25}, 1000, 12, 0, 0, 4, 65},  // short texts: four columns of 15 and separators
        {{80, 25}, 1000, 15, 0, 0, 3, 58},
        {{80, 25}, 1000, 25, 0, 0, 2, 59},
        {{80, 25}, 1000, 40, 0, 0, 1, 45},
        {{80, 25}, 20, 12, 0, 0, 2, 33},    // few items: fewer columns
        {{40, 25}, 1000, 12, 0, 0, 2, 33},  // four or three columns would not fit
        {{20, 10}, 1000, 12, 0, 0, 1, 20},
        {{80, 25}, 1000, 200, 0, 0, 1, 80},  // as wide as the screen at most
        {{80, 25}, 3, 1, 0, 0, 2, 20},       // at least 20 wide
        {{80, 25}, 1000, 2, 0, 30, 4, 30},   // or as wide as the title or footer asks
        {{80, 25}, 1000, 40, 3, 0, 3, 80},   // a given count stays
        {{80, 25}, 10, 5, 99, 0, 26, 80},    // but leaves three cells a column
        {{3, 3}, 10, 5, 5, 0, 1, 3},
    };
    for (const TCase& C : Cases) {
        const TLayout L = LayoutFor(C.Screen, C.Count, C.Longest, C.Columns, C.MinWidth);
        SCOPED_TRACE(::testing::Message() << C.Screen.X << "x" << C.Screen.Y << " " << C.Count
                                          << " items of " << C.Longest << ", asked " << C.Columns);
        EXPECT_EQ(L.Columns, C.ExpectedColumns);
        const int Left = (C.Screen.X - C.ExpectedWidth) / 2;
        EXPECT_TRUE(L.Bounds == TRect(Left, 0, Left + C.ExpectedWidth, C.Screen.Y))
            << L.Bounds.A.X << ".." << L.Bounds.B.X << " x " << L.Bounds.B.Y;
    }
}

class PickRun : public ::testing::Test {
protected:
    // Runs the dialog over four items with the input queued; once it is used up, Fallback.
    TDialogResult Run(const std::vector<uint16_t>& Keys, bool Multi = false,
                      uint16_t Fallback = kbEsc) {
        Options.Multi = Multi;
        const TItemRules Rules{"", Multi, false, Options.Selected};
        TPickListBuilder Builder(Rules);
        Builder.Add(BlockOf("delta\nalpha\ncharlie\nbravo\n"), '\n');
        Items = Builder.Finish();
        for (uint16_t K : Keys) Screen.Key(K);
        Screen.Driver.FallbackKey = Fallback;
        TDialogResult R = RunPickDialog(Items, Options);
        Screen.Driver.FallbackKey = 0;
        return R;
    }

    // The texts of the items taken.
    static std::vector<std::string> TextsOf(const TDialogResult& R) {
        std::vector<std::string> Texts;
        for (const TPickItem* Item : R.Chosen) Texts.emplace_back(StrView(Item->Text).substr(1));
        return Texts;
    }

    test::TTestApp<test::TProbeApp<TApplication>> Screen;
    TPickOptions Options;
    TPickList Items;
};

// List order: alpha, bravo, charlie, delta.
TEST_F(PickRun, KeysEndTheDialogWithTheirOutcome) {
    struct TCase {
        std::vector<uint16_t> Keys;
        bool Multi;
        TOutcome Outcome;
        std::vector<std::string> Chosen;
    };
    const std::vector<TCase> Cases = {
        {{kbEnter}, false, TOutcome::Taken, {"alpha"}},
        {{kbDown, kbDown, kbEnter}, false, TOutcome::Taken, {"charlie"}},
        {{kbCtrlPgDn, kbEnter}, false, TOutcome::Taken, {"delta"}},
        {{kbEsc}, false, TOutcome::Cancelled, {}},
        {{kbDown, kbCtrlC}, false, TOutcome::Interrupted, {}},
        {{kbSpace, kbDown, kbSpace, kbEnter}, true, TOutcome::Taken, {"alpha", "charlie"}},
        {{kbDown, kbEnter}, true, TOutcome::Taken, {"bravo"}},  // none marked: the focused one
        {{kbSpace, kbEsc}, true, TOutcome::Cancelled, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(::testing::PrintToString(C.Keys));
        const TDialogResult R = Run(C.Keys, C.Multi);
        EXPECT_EQ(R.Outcome, C.Outcome);
        EXPECT_EQ(TextsOf(R), C.Chosen);
        EXPECT_TRUE(R.Dialog);
    }
}

// The dialog has two columns of 10 cells, so it is 23 wide, from column 28, and as high as the
// desktop, screen rows 1 to 23: its button row is row 21, Cancel at columns 39 to 48, the
// close icon at columns 30 to 32 of row 1.
TEST_F(PickRun, TheCancelButtonAndTheCloseIconCancelAndDeleteIsNotShown) {
    std::string ButtonRow;
    Screen.App->OnIdle = [&] { ButtonRow = Screen.Row(21); };
    EXPECT_EQ(Run({}).Outcome, TOutcome::Cancelled);
    EXPECT_THAT(ButtonRow, ::testing::HasSubstr("Select"));
    EXPECT_THAT(ButtonRow, ::testing::HasSubstr("Cancel"));
    EXPECT_THAT(ButtonRow, ::testing::Not(::testing::HasSubstr("Delete")));

    // Were the clicks missed, Enter would take an item.
    for (TPoint At : {TPoint{44, 21}, TPoint{31, 1}}) {
        Screen.Click(At.X, At.Y);
        EXPECT_EQ(Run({}, false, kbEnter).Outcome, TOutcome::Cancelled) << At.X << "," << At.Y;
    }
}

TEST_F(PickRun, TheFirstNamedItemIsFocused) {
    Options.Selected = {"charlie", "delta"};
    const TDialogResult R = Run({kbEnter});
    EXPECT_THAT(TextsOf(R), ElementsAre("charlie"));
}

}  // namespace
}  // namespace tui::picker
