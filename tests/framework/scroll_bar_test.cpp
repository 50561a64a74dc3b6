// Scroll bar: look, thumb position, value changes, mouse (arrows, pages, repeat, thumb, wheel)
// and post-process keys.
#include <gtest/gtest.h>

#include <string>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/program/desktop.h>
#include <picklist/framework/views/scroll_bar.h>
#include <picklist/testkit/test_app.h>

#include "tests/framework/control_test_support.h"

namespace tui {
namespace {

using test::AutoRepeats;
using test::TBroadcastSpy;

// Both bars are one cell thick and ten long: rows 1 to 10 and columns 2 to 11, the second corner
// being exclusive. Cells, Attrs and the expected values all rely on the length of ten.
const TRect VerticalBounds(30, 1, 31, 11);
const TRect HorizontalBounds(2, 12, 12, 13);

// A dialog holding one 10-cell scroll bar with Value 30 in 0..70, PgStep 10, ArStep 1.
struct TBarFixture {
    // The parameters are set before the bar and the spy are inserted, so the spy's counts start at
    // zero and hold only what a test causes. Ten cells leave thumb positions 1 to 8, seven steps
    // for a range of 70, so one cell stands for 10 and Value 30 puts the thumb at 1 + 3 = 4.
    explicit TBarFixture(const TRect& Bounds) {
        D = new TDialog(TRect(0, 0, 40, 14), "Bar");
        Bar = new TScrollBar(Bounds);
        Bar->SetParams(30, 0, 70, 10, 1);
        D->Insert(Bar);
        Spy = new TBroadcastSpy;
        D->Insert(Spy);
        Desktop->Insert(D);
    }
    // Screen position of the cell Along cells from the bar's start.
    TPoint At(int Along) const {
        // Goes through MakeGlobal, so tests need not know where the dialog and the desktop put the
        // bar. Along may lie outside 0..9, which the drag test uses to leave the bar.
        return Bar->MakeGlobal(Bar->Vertical() ? TPoint{0, Along} : TPoint{Along, 0});
    }
    std::string Cells() {
        return Read([](const TScreenCell& C) { return std::string(C.Text()); });
    }
    std::string Attrs() {
        return Read([](const TScreenCell& C) { return std::string(1, char(C.Attr)); });
    }
    // What Field makes of each of the bar's 10 cells on the screen.
    template <class TField>
    std::string Read(TField Field) {
        // The cells are read from the driver, so pending drawing must be flushed first or they
        // would show the old state.
        T.App->Flush();
        std::string S;
        for (int I = 0; I < 10; ++I) S += Field(T.Driver.At(At(I).X, At(I).Y));
        return S;
    }
    // Queues the click and then runs the application until it is handled, so the value can be
    // checked on return.
    void Click(int Along) {
        T.Click(At(Along).X, At(Along).Y);
        T.Pump();
    }

    // Declared first, so the application and its Desktop exist before the constructor body inserts
    // the dialog.
    test::TTestApp<test::THoldApp> T;
    PDialog D;
    PScrollBar Bar;
    TBroadcastSpy* Spy;
};

TEST(ScrollBarLook, ArrowsPagesAndThumbInBarColours) {
    // Value 35 lies half way, at 1 + 3.5, and is rounded up to cell 5. Both ends of the range
    // touch an arrow without covering it.
    struct TCase {
        TRect Bounds;
        int Value;
        std::string Cells;
    } Cases[] = {
        {VerticalBounds, 35, "▲▒▒▒▒■▒▒▒▼"},
        {VerticalBounds, 0, "▲■▒▒▒▒▒▒▒▼"},
        {HorizontalBounds, 70, "◄▒▒▒▒▒▒▒■►"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Bounds);
        TBarFixture F(C.Bounds);
        F.Bar->SetValue(C.Value);
        EXPECT_EQ(F.Cells(), C.Cells);
        EXPECT_EQ(F.Attrs(), std::string(10, '\x13'));
    }
}

TEST(ScrollBarThumb, StandsProportionallyWithinThePageArea) {
    // The position is 1 plus the share of Length - 3 steps, rounded to the nearest: 4 of 70 gives
    // 0.4 and stays at 1, while 6 gives 0.6 and moves to 2. An empty range and a bar with one free
    // cell both give 1. The last two rows span 4000000000, more than a 32-bit int holds, so the
    // difference Max - Min needs a wider type.
    struct TCase {
        int Length, Min, Max, Value, Pos;
    } Cases[] = {
        {10, 0, 70, 0, 1},
        {10, 0, 70, 70, 8},
        {10, 0, 70, 35, 5},
        {10, 0, 70, 4, 1},
        {10, 0, 70, 6, 2},
        {10, 5, 5, 5, 1},
        {3, 0, 100, 100, 1},
        {10, 0, 10000000, 5000000, 5},
        {10, -2000000000, 2000000000, 2000000000, 8},
        {10, -2000000000, 2000000000, 0, 5},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << C.Length << " " << C.Min << ".." << C.Max << " @" << C.Value);
        TScrollBar Bar(TRect(0, 0, 1, C.Length));
        Bar.SetParams(C.Value, C.Min, C.Max, 1, 1);
        EXPECT_EQ(Bar.ThumbPos(), C.Pos);
    }
}

TEST(ScrollBarValue, ClampsAndReportsOnlyChangesOfValue) {
    TBarFixture F(VerticalBounds);
    // Counts from the start of the test, so each expected number includes the changes before it.
    auto Changes = [&] { return F.Spy->Count(cmScrollBarChanged, F.Bar); };
    F.Bar->SetParams(5, 0, 10, 2, 1);
    EXPECT_EQ(Changes(), 1);
    // The new range cuts the value from 5 to 3, and that counts as a change although no value was
    // set.
    F.Bar->SetRange(0, 3);
    EXPECT_EQ(F.Bar->Value, 3);
    EXPECT_EQ(Changes(), 2);
    F.Bar->SetStep(4, 2);
    F.Bar->SetValue(99);
    EXPECT_EQ(F.Bar->Value, 3);
    EXPECT_EQ(Changes(), 2) << "steps and a value clamped to the same one report nothing";
    // Min 10 is above Max 0, so Max becomes 10 and the only value left is 10; the move from 3 is
    // the third change.
    F.Bar->SetParams(0, 10, 0, 1, 1);
    EXPECT_EQ(F.Bar->Max, 10) << "Max is raised to Min";
    EXPECT_EQ(F.Bar->Value, 10);
    EXPECT_EQ(Changes(), 3);
}

TEST(ScrollBarMouse, AClickStepsByThePartUnderTheMouse) {
    struct TCase {
        int Along;
        int Value;
    } Cases[] = {
        {0, 29}, {9, 31}, {2, 20}, {7, 40}, {4, 30},  // the thumb stands at 4
    };
    for (TRect Bounds : {VerticalBounds, HorizontalBounds}) {
        for (const TCase& C : Cases) {
            SCOPED_TRACE(testing::Message() << Bounds << " at " << C.Along);
            TBarFixture F(Bounds);
            F.Click(C.Along);
            EXPECT_EQ(F.Bar->Value, C.Value);
            EXPECT_EQ(F.Spy->Count(cmScrollBarClicked, F.Bar), 1);
        }
    }
}

TEST(ScrollBarMouse, HoldingRepeatsUntilReleasedOrTheThumbReachesTheMouse) {
    struct TCase {
        int Along;
        uint64_t HoldMs;
        int Value;
    } Cases[] = {
        {9, 1000, 31 + AutoRepeats(1000)},
        {0, 1000, 29 - AutoRepeats(1000)},
        {0, 5000, 0},   // arrow steps stop at Min
        {7, 5000, 60},  // page steps stop once the thumb stands under the mouse
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Along << " for " << C.HoldMs << " ms");
        TBarFixture F(VerticalBounds);
        F.T.App->Hold(F.At(C.Along), F.At(C.Along), C.HoldMs);
        F.T.Pump();
        EXPECT_EQ(F.Bar->Value, C.Value);
    }
}

TEST(ScrollBarMouse, DraggingTheThumbFollowsTheMouseAlongTheBar) {
    struct TCase {
        int Start;  // the thumb stands at 4 for both starts
        int To;
        int Value;
    } Cases[] = {
        {30, 8, 70},  {30, 1, 0},  {30, 5, 40}, {30, 2, 10},
        {30, 25, 70}, {30, -1, 0}, {33, 4, 33},  // a thumb that does not move keeps the value
    };
    for (TRect Bounds : {VerticalBounds, HorizontalBounds}) {
        for (const TCase& C : Cases) {
            SCOPED_TRACE(testing::Message() << Bounds << " from " << C.Start << " to " << C.To);
            TBarFixture F(Bounds);
            F.Bar->SetValue(C.Start);
            F.T.App->Hold(F.At(4), F.At(C.To), 0);
            F.T.Pump();
            EXPECT_EQ(F.Bar->Value, C.Value);
        }
    }
}

TEST(ScrollBarMouse, TheWheelStepsByThreeArrowSteps) {
    struct TCase {
        int Start;
        TMouseRecord::Action Turn;
        int Value;
    } Cases[] = {
        {30, TMouseRecord::WheelUp, 27},
        {30, TMouseRecord::WheelDown, 33},
        {1, TMouseRecord::WheelUp, 0},
        {69, TMouseRecord::WheelDown, 70},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Start);
        TBarFixture F(VerticalBounds);
        F.Bar->SetValue(C.Start);
        F.T.Driver.PushMouse(C.Turn, F.At(5).X, F.At(5).Y, 0);
        F.T.Pump();
        EXPECT_EQ(F.Bar->Value, C.Value);
    }
}

TEST(ScrollBarKeys, MoveTheValueInThePostProcessPhase) {
    struct TCase {
        TRect Bounds;
        int Start;
        uint16_t Key;
        int Value;
        bool Consumed;
    } Cases[] = {
        {VerticalBounds, 30, kbUp, 29, true},       {VerticalBounds, 30, kbDown, 31, true},
        {VerticalBounds, 30, kbPgUp, 20, true},     {VerticalBounds, 30, kbPgDn, 40, true},
        {VerticalBounds, 65, kbPgDn, 70, true},     {VerticalBounds, 30, kbCtrlPgUp, 0, true},
        {VerticalBounds, 30, kbCtrlPgDn, 70, true}, {VerticalBounds, 30, kbLeft, 30, false},
        {VerticalBounds, 30, kbHome, 30, false},    {HorizontalBounds, 30, kbLeft, 29, true},
        {HorizontalBounds, 30, kbRight, 31, true},  {HorizontalBounds, 30, kbCtrlLeft, 20, true},
        {HorizontalBounds, 5, kbCtrlLeft, 0, true}, {HorizontalBounds, 30, kbCtrlRight, 40, true},
        {HorizontalBounds, 30, kbHome, 0, true},    {HorizontalBounds, 30, kbEnd, 70, true},
        {HorizontalBounds, 30, kbDown, 30, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << C.Bounds << " " << C.Start << " key " << std::hex << C.Key);
        TBarFixture F(C.Bounds);
        // The flag has the dialog offer the bar keys that no other view used, without the bar
        // being focused. That is why the event is handed to the dialog and not to the bar.
        F.Bar->Options |= ofPostProcess;
        F.Bar->SetValue(C.Start);
        TEvent E = TEvent::Key(C.Key);
        F.D->HandleEvent(E);
        EXPECT_EQ(F.Bar->Value, C.Value);
        EXPECT_EQ(E.What == evNothing, C.Consumed);
    }
}

}  // namespace
}  // namespace tui
