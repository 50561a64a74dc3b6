// picklist's dialog on a headless screen: its layout, the keys that end it, what it took.
#include "picker/pick_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_app.h"

namespace tui::picker {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PickLayout, ColumnsFollowThePickButtonRulesWithinTheScreen) {
    struct TCase {
        TPoint Screen;
        int Count, Longest, Columns;
        int Expected;
    };
    const std::vector<TCase> Cases = {
        {{80, 25}, 1000, 12, 0, 4},   // short texts: four columns
        {{80, 25}, 1000, 15, 0, 3},
        {{80, 25}, 1000, 25, 0, 2},
        {{80, 25}, 1000, 40, 0, 1},
        {{80, 25}, 20, 12, 0, 2},     // few items: fewer columns
        {{40, 25}, 1000, 12, 0, 2},   // 38 / 4 columns would be too narrow for 12 + 3
        {{20, 10}, 1000, 12, 0, 1},
        {{80, 25}, 1000, 200, 0, 1},
        {{80, 25}, 1000, 40, 3, 3},   // a given count stays
        {{80, 25}, 10, 5, 99, 26},    // but leaves three cells a column
        {{3, 3}, 10, 5, 5, 1},
    };
    for (const TCase& C : Cases) {
        const TLayout L = LayoutFor(C.Screen, C.Count, C.Longest, C.Columns);
        EXPECT_EQ(L.Columns, C.Expected) << C.Screen.X << "x" << C.Screen.Y << " " << C.Count
                                         << " items of " << C.Longest << ", asked " << C.Columns;
        EXPECT_TRUE(L.Bounds == TRect(0, 0, C.Screen.X, C.Screen.Y));
    }
}

class PickRun : public ::testing::Test {
protected:
    // Runs the dialog over four items with the input queued; once it is used up, Fallback.
    TDialogResult Run(const std::vector<uint16_t>& Keys, bool Multi = false,
                      uint16_t Fallback = kbEsc) {
        Options.Multi = Multi;
        TLineStore Store;
        for (const char* L : {"delta", "alpha", "charlie", "bravo"}) Store.Add(L);
        Items = BuildPickList(Store, {"", Multi, false, Options.Selected});
        for (uint16_t K : Keys) Screen.Key(K);
        Screen.Driver.FallbackKey = Fallback;
        TDialogResult R = RunPickDialog(Items, Options);
        Screen.Driver.FallbackKey = 0;
        return R;
    }

    test::TTestApp<test::TProbeApp<TApplication>> Screen;
    TPickOptions Options;
    TPickList Items;
};

// Store indices: delta 0, alpha 1, charlie 2, bravo 3; list order alpha, bravo, charlie, delta.
TEST_F(PickRun, KeysEndTheDialogWithTheirOutcome) {
    struct TCase {
        std::vector<uint16_t> Keys;
        bool Multi;
        TOutcome Outcome;
        std::vector<uint32_t> Chosen;
    };
    const std::vector<TCase> Cases = {
        {{kbEnter}, false, TOutcome::Taken, {1}},
        {{kbDown, kbDown, kbEnter}, false, TOutcome::Taken, {2}},
        {{kbCtrlPgDn, kbEnter}, false, TOutcome::Taken, {0}},
        {{kbEsc}, false, TOutcome::Cancelled, {}},
        {{kbDown, kbCtrlC}, false, TOutcome::Interrupted, {}},
        {{kbSpace, kbDown, kbSpace, kbEnter}, true, TOutcome::Taken, {1, 2}},
        {{kbDown, kbEnter}, true, TOutcome::Taken, {3}},  // none marked: the focused one
        {{kbSpace, kbEsc}, true, TOutcome::Cancelled, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(::testing::PrintToString(C.Keys));
        const TDialogResult R = Run(C.Keys, C.Multi);
        EXPECT_EQ(R.Outcome, C.Outcome);
        EXPECT_EQ(R.Chosen, C.Chosen);
        EXPECT_TRUE(R.Dialog);
    }
}

// The dialog covers the desktop, screen rows 1 to 23: its button row is row 21, Cancel at
// columns 68 to 77, the close icon at columns 2 to 4 of row 1.
TEST_F(PickRun, TheCancelButtonAndTheCloseIconCancelAndDeleteIsNotShown) {
    std::string ButtonRow;
    Screen.App->OnIdle = [&] { ButtonRow = Screen.Row(21); };
    EXPECT_EQ(Run({}).Outcome, TOutcome::Cancelled);
    EXPECT_THAT(ButtonRow, ::testing::HasSubstr("Select"));
    EXPECT_THAT(ButtonRow, ::testing::HasSubstr("Cancel"));
    EXPECT_THAT(ButtonRow, ::testing::Not(::testing::HasSubstr("Delete")));

    // Were the clicks missed, Enter would take an item.
    for (TPoint At : {TPoint{72, 21}, TPoint{3, 1}}) {
        Screen.Click(At.X, At.Y);
        EXPECT_EQ(Run({}, false, kbEnter).Outcome, TOutcome::Cancelled) << At.X << "," << At.Y;
    }
}

TEST_F(PickRun, TheFirstNamedItemIsFocused) {
    Options.Selected = {"charlie", "delta"};
    const TDialogResult R = Run({kbEnter});
    EXPECT_THAT(R.Chosen, ElementsAre(2));
}

}  // namespace
}  // namespace tui::picker
