// Windows and frames: active and passive borders, titles, dragging, the close icon, scroll bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <picklist/framework/views/frame.h>
#include <picklist/framework/views/window.h>

#include "tests/framework/dialog_test_support.h"

namespace tui {
namespace {

using test::TDialogScreen;
using test::TSampleDialog;

// Checks how windows look and react to the mouse, by comparing screen text and colours before and
// after input. Windows are inserted into the desktop, which starts at screen row 1, so a window's
// row on the screen is one more than its row on the desktop. Mouse input is queued first and takes
// effect when the events are pumped. The close tests look a window up by pointer among the
// desktop's views, since it may have closed by then.
bool OnDesktop(PView P) {
    return Desktop->IndexOf(P) < Desktop->SubViews().size();
}

TEST(Frame, ActiveWindowHasDoubleLinesAndTheCloseIcon) {
    TDialogScreen S;
    auto* Left = new TDialog(TRect(0, 0, 12, 4), "L");
    auto* Right = new TDialog(TRect(14, 0, 26, 4), "R");
    Desktop->Insert(Left);
    Desktop->Insert(Right);  // selected: active
    // In the first pass the right window is active from its insertion; the second selects the left
    // one, and the two looks must change places.
    for (bool LeftActive : {false, true}) {
        SCOPED_TRACE(LeftActive);
        if (LeftActive) Left->Select();
        // Builds the expected top line; the active one has double lines and the icon, the passive
        // one a plain run in the icon's place.
        auto Top = [](bool Active, const char* Title) {
            return std::string(Active ? "╔═[■] " : "┌──── ") + Title + (Active ? " ═══╗" : " ───┐");
        };
        EXPECT_EQ(S.Text(1, 0, 12), Top(LeftActive, "L"));
        EXPECT_EQ(S.Text(1, 14, 12), Top(!LeftActive, "R"));
        EXPECT_EQ(S.Text(4, 0, 12), LeftActive ? "╚══════════╝" : "└──────────┘");
        EXPECT_EQ(S.Colors(1, 0, 12), LeftActive ? "FFFiFFFFFFFF" : "nnnnnnnnnnnn");
        EXPECT_EQ(S.Colors(2, 14, 12), LeftActive ? "nnnnnnnnnnnn" : "FFFFFFFFFFFF")
            << "the interior is filled in the frame's colour";
    }
}

TEST(Frame, TitleIsCentredAndKeptClearOfTheCloseIcon) {
    // The title is centred by columns: "Test" in 24 starts at (24 - 4) / 2 = 10. With the icon it
    // starts no earlier than column 6 and gets at most Width - 8 columns, without it Width - 4. So
    // "Longer title" in 16 keeps 8 columns, and in 9 a wide character does not fit the single
    // column left, which drops the title.
    const struct {
        int Width;
        uint8_t Flags;
        const char* Title;
        const char* Top;
    } Cases[] = {
        {24, wfMove | wfClose, "Test", "╔═[■]════ Test ════════╗"},
        {16, wfMove | wfClose, "Test", "╔═[■] Test ════╗"},
        {16, wfMove | wfClose, "Longer title", "╔═[■] Longer t ╗"},
        {16, wfMove, "Longer title", "╔ Longer title ╗"},
        {16, wfMove, "A much longer title", "╔ A much longe ╗"},
        {9, wfMove | wfClose, "Test", "╔═[■] T ╗"},
        {8, wfMove | wfClose, "Test", "╔═[■]══╗"},
        {16, wfMove | wfClose, "", "╔═[■]══════════╗"},
        // Centred and cut by columns, between characters.
        {16, wfMove, "Отчёт", "╔═══ Отчёт ════╗"},
        {16, wfMove, "日本語", "╔═══ 日本語 ═══╗"},
        {16, wfMove | wfClose, "Отчёт за год", "╔═[■] Отчёт за ╗"},
        {16, wfMove | wfClose, "日本語です", "╔═[■] 日本語で ╗"},
        {15, wfMove | wfClose, "日本語です", "╔═[■] 日本語 ═╗"},
        {10, wfMove | wfClose, "日本", "╔═[■] 日 ╗"},
        {9, wfMove | wfClose, "日本", "╔═[■]═══╗"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Title);
        SCOPED_TRACE(C.Width);
        TDialogScreen S;
        auto* D = new TDialog(TRect(0, 0, C.Width, 4), C.Title);
        // Set before the insertion, so the frame is drawn with these flags.
        D->Flags = C.Flags;
        Desktop->Insert(D);
        EXPECT_EQ(S.Text(1, 0, C.Width), C.Top);
    }
}

TEST(Frame, DraggingTheTopLineMovesTheWindowAndItsShadow) {
    TDialogScreen S;
    TSampleDialog D;  // screen columns 2..25, rows 2..7
    Desktop->Insert(D.Dialog);
    // The pointer moves by (4, 1), and the origin follows from (2, 1) to (6, 2).
    S.Drag({10, 2}, {14, 3});
    S.Pump();
    EXPECT_EQ(D.Dialog->Origin, (TPoint{6, 2}));
    EXPECT_EQ(S.Text(2, 2, 26), "░░░░░░░░░░░░░░░░░░░░░░░░░░") << "the old place is redrawn";
    EXPECT_EQ(S.Text(3, 6, 3), "╔═[");
    // Row 8 held the old shadow from column 4 on; now columns 4 and 5 are bare desktop and the
    // moved frame starts at 6.
    EXPECT_EQ(S.Colors(8, 4, 4), "ddFF") << "the old shadow is gone";
    EXPECT_EQ(S.Text(9, 8, 24), "░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(S.Colors(9, 6, 26), "dd########################");
    // The frame's last two columns, two of shadow, then desktop.
    EXPECT_EQ(S.Colors(4, 28, 6), "FF##dd");
}

TEST(Frame, DragStaysWithinTheDesktop) {
    // The origin moves by To minus (10, 2) and is then limited. Going to (60, 5) would give x =
    // 52, cut to 39, the last of 40 columns; (-30, 9) would give -38, cut to -23, which leaves the
    // last of the window's 24 columns in view.
    const struct {
        TPoint To;
        TPoint Origin;
    } Cases[] = {
        {{10, 0}, {2, 0}},     // above the desktop: the top row stays on it
        {{60, 5}, {39, 4}},    // far right: one column stays on the desktop
        {{10, 2}, {2, 1}},     // no move
        {{-30, 9}, {-23, 8}},  // far left: one column stays
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.To);
        TDialogScreen S;
        TSampleDialog D;
        Desktop->Insert(D.Dialog);
        S.Drag({10, 2}, C.To);
        S.Pump();
        EXPECT_EQ(D.Dialog->Origin, C.Origin);
    }
}

TEST(Frame, CloseIconClosesAWindowWhenReleasedOnIt) {
    // The icon covers screen columns 4 to 6 of row 2. The press is on its left bracket, so the
    // release point alone decides: 5 and 6 close the window, while 8 or the row below do not.
    const struct {
        TPoint Release;
        bool Closed;
    } Cases[] = {{{5, 2}, true}, {{6, 2}, true}, {{8, 2}, false}, {{5, 3}, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Release);
        TDialogScreen S;
        TSampleDialog D;
        Desktop->Insert(D.Dialog);
        S.Drag({4, 2}, C.Release);
        S.Pump();
        EXPECT_EQ(!OnDesktop(D.Dialog), C.Closed);
    }
}

TEST(Frame, PassiveWindowShowsNoCloseIconAndItsFirstClickOnlySelects) {
    TDialogScreen S;
    TSampleDialog Back;
    // Lies clear of the other window and is inserted later, so it is active while the back one
    // stays clickable.
    auto* Front = new TDialog(TRect(30, 0, 40, 4), "F");
    Desktop->Insert(Back.Dialog);
    Desktop->Insert(Front);
    EXPECT_EQ(S.Text(2, 2, 6), "┌─────");
    // Where the icon would be if this window were active; a click that both selected and closed
    // would remove it.
    S.Click(5, 2);
    S.Pump();
    // Fatal, because the checks that follow need the window to be still there.
    ASSERT_TRUE(OnDesktop(Back.Dialog));
    EXPECT_EQ(Desktop->Current, Back.Dialog);
    EXPECT_EQ(S.Text(2, 2, 6), "╔═[■]═");
}

TEST(Window, StandardScrollBarsLieOnTheFrame) {
    const struct {
        uint16_t Options;
        TRect Bounds;
        bool PostProcess;
    } Cases[] = {
        {sbVertical, TRect(29, 1, 30, 9), false},
        {sbHorizontal, TRect(2, 9, 28, 10), false},
        {sbVertical | sbHandleKeyboard, TRect(29, 1, 30, 9), true},
        {sbHorizontal | sbHandleKeyboard, TRect(2, 9, 28, 10), true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Options);
        TDialogScreen S;
        TWindow W(TRect(5, 1, 35, 11), "W", 1);
        // The window owns the bar it returns, so the test does not delete it.
        PScrollBar Bar = W.StandardScrollBar(C.Options);
        EXPECT_EQ(Bar->Owner, &W);
        EXPECT_EQ(Bar->GetBounds(), C.Bounds);
        // The option lets the bar see keys after the focused view has had them, so it is expected
        // just when keyboard handling was asked for.
        EXPECT_EQ(bool(Bar->Options & ofPostProcess), C.PostProcess);
    }
}

TEST(Window, PaletteFollowsThePaletteField) {
    TDialogScreen S;
    auto* W = new TWindow(TRect(0, 0, 20, 5), "W", 1);
    Desktop->Insert(W);
    const struct {
        uint8_t Palette;
        uint8_t FrameActive;
    } Cases[] = {{wpBlueWindow, 0x1F}, {wpCyanWindow, 0x3F}, {wpGrayWindow, 0x7F}};
    for (const auto& C : Cases) {
        // Cast so that the trace shows a number, not a character.
        SCOPED_TRACE(int(C.Palette));
        // Changed while the window is on the desktop: the colour lookup must follow the field as
        // it is now, not as it was at insertion.
        W->Palette = C.Palette;
        EXPECT_EQ(W->Frame->MapColor(2), C.FrameActive);
    }
}

}  // namespace
}  // namespace tui
