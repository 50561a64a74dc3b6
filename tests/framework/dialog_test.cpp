// Dialogs: the screen look, focus order, Esc and Enter, ending the modal loop, data records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <picklist/framework/dialogs/dialog.h>

#include "tests/framework/control_test_support.h"
#include "tests/framework/dialog_test_support.h"

namespace tui {
namespace {

using test::TCounterView;
using test::TDialogScreen;
using test::TSampleDialog;

// Checks dialogs on a small simulated screen, from their drawn look to the records they exchange
// with a caller. Most tests build the sample dialog, queue keys or clicks, and then either pump
// events with the dialog on the desktop or run it modally and compare the command that ended it.
// Input for a modal run is queued beforehand or fed from the idle hook, because the call does not
// return until the dialog ends. The resize test instead follows one window through successive
// screen sizes.
TEST(DialogLook, FrameTitleIconButtonsAndShadow) {
    TDialogScreen S;
    TSampleDialog D;  // screen rows 2..7, columns 2..25
    Desktop->Insert(D.Dialog);
    D.Dialog->SelectNext(false);  // the input line takes the focus
    const char* Rows[] = {
        "╔═[■]════ Test ════════╗░░", "║ Name:                ║░░", "║                      ║░░",
        "║     OK   ▄  Cancel ▄ ║░░", "║  ▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀ ║░░", "╚══════════════════════╝░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░",
    };
    // One legend character per cell, matching Rows. The area is two columns wider and one row
    // taller than the dialog, to take in its shadow.
    const char* Colors[] = {
        "FFFiFFFFFFFFFFFFFFFFFFFFdd", "FFnnnnnnIIIIIIIIIIIIFFFF##", "FFFFFFFFFFFFFFFFFFFFFFFF##",
        "FFDDDDDkDDDngggggggggnFF##", "FFnnnnnnnnnnnnnnnnnnnnFF##", "FFFFFFFFFFFFFFFFFFFFFFFF##",
        "dd########################",
    };
    for (int Y = 0; Y < 7; ++Y) {
        SCOPED_TRACE(Y);
        EXPECT_EQ(S.Text(2 + Y, 2, 26), Rows[Y]);
        EXPECT_EQ(S.Colors(2 + Y, 2, 26), Colors[Y]);
    }
}

TEST(DialogFocus, TabAndShiftTabFollowInsertionOrderAndWrap) {
    TDialogScreen S;
    TSampleDialog D;
    Desktop->Insert(D.Dialog);
    EXPECT_EQ(D.Dialog->Current, D.Cancel) << "the last selectable view inserted";
    D.Dialog->SelectNext(false);
    // Every step below counts from this view, so the test stops if the start is wrong.
    ASSERT_EQ(D.Dialog->Current, D.Input) << "wrapping past the last to the first";
    const struct {
        uint16_t Key;
        PView Expected;
    } Steps[] = {
        {kbTab, D.Ok},          {kbTab, D.Cancel},  {kbTab, D.Input},
        {kbShiftTab, D.Cancel}, {kbShiftTab, D.Ok}, {kbShiftTab, D.Input},
    };
    int Step = 0;
    for (const auto& T : Steps) {
        SCOPED_TRACE(Step++);
        S.Key(T.Key);
        S.Pump();
        EXPECT_EQ(D.Dialog->Current, T.Expected);
        // Current is just the owner's choice; the state flag shows that the view really received
        // the focus.
        EXPECT_TRUE(T.Expected->GetState(sfFocused));
    }
}

// Ends the modal run of a sample dialog; the fallback key is pressed once input runs out.
uint16_t RunSample(TDialogScreen& S, TSampleDialog& D, uint16_t Fallback) {
    // The dialog is destroyed on return, so the pointers in D must not be used after this call.
    std::unique_ptr<TDialog> Owned(D.Dialog);
    return S.Exec(D.Dialog, Fallback);
}

TEST(DialogKeys, EnterReachesTheDefaultButtonEvenWhenCovered) {
    for (bool Covered : {false, true}) {
        SCOPED_TRACE(Covered);
        TDialogScreen S;
        TSampleDialog D;
        // Inserted last, it lies in front of both buttons, which occupy rows 3 and 4. Enter must
        // still work, as it does not depend on what is visible.
        if (Covered) D.Dialog->Insert(new TStaticText(TRect(1, 3, 23, 5), "covering"));
        D.Dialog->SelectNext(false);
        S.Key(kbEnter);
        // The fallback Esc would give cmCancel, so cmOK can only come from the queued Enter.
        EXPECT_EQ(RunSample(S, D, kbEsc), cmOK);
    }
}

TEST(DialogKeys, EscCancels) {
    TDialogScreen S;
    TSampleDialog D;
    D.Dialog->SelectNext(false);
    S.Key(kbEsc);
    EXPECT_EQ(RunSample(S, D, kbEnter), cmCancel);
}

TEST(DialogModal, EndingCommandsEndTheLoopWithThemselves) {
    for (uint16_t Command : {cmOK, cmCancel, cmYes, cmNo}) {
        SCOPED_TRACE(Command);
        TDialogScreen S;
        TSampleDialog D;
        // The command is already waiting when the modal loop starts.
        Application->PutEvent(TEvent::Message(evCommand, Command));
        // The fallback key is the one whose own result differs from the expected command, so a
        // lost command cannot pass unnoticed.
        EXPECT_EQ(RunSample(S, D, Command == cmCancel ? kbEnter : kbEsc), Command);
    }
}

TEST(DialogModal, CloseIconCancels) {
    TDialogScreen S;
    TSampleDialog D;
    // The dialog's corner is at screen (2, 2), as the desktop starts one row down, and the icon's
    // middle is three columns further right.
    S.Click(5, 2);  // the "■" of the icon
    EXPECT_EQ(RunSample(S, D, kbEnter), cmCancel);
}

TEST(DialogModal, RunsFromTheDesktopWhileIdleKeepsRunning) {
    TDialogScreen S;
    TSampleDialog D;
    bool SeenModal = false;
    S.App->OnIdle = [&] {
        // Once the modal state has been seen, later idle passes press nothing more.
        if (SeenModal) return;
        SeenModal = D.Dialog->Owner == Desktop && D.Dialog->GetState(sfModal);
        S.Key(kbEsc);
    };
    // Drops passes counted during set-up, so the check below speaks for the modal run alone.
    S.App->IdleCount = 0;
    // No fallback key is named, because the Esc comes from the idle hook.
    EXPECT_EQ(RunSample(S, D, 0), cmCancel);
    EXPECT_TRUE(SeenModal);
    EXPECT_GT(S.App->IdleCount, 0);
}

// One window through a series of screen sizes; each size gives the window's expected bounds on
// the desktop, which has a row above and one below it.
struct TResizeCase {
    const char* Name;
    TRect Start;  // on the 80 x 25 screen's desktop
    // Added to the dialog's own options, not put in their place.
    uint16_t Options;
    struct TStep {
        int Cols, Rows;
        TRect Bounds;
    };
    // Applied in turn to the same window, so each step starts from the bounds the previous one
    // left.
    std::vector<TStep> Steps;
};

TEST(DialogResize, WindowsStayInViewCentredOnesCentredAgain) {
    // On 60 x 18 the desktop has 16 rows, so a centred 35 x 14 window goes to ((60 - 35) / 2, (16
    // - 14) / 2) = (12, 1). An uncentred one with right edge 70 and bottom 18 shifts by 10 and 2,
    // from (40, 10) to (30, 8), and stays there when the screen grows.
    const TResizeCase Cases[] = {
        {"centred, smaller and back",
         {22, 4, 57, 18},
         ofCentered,
         {{60, 18, {12, 1, 47, 15}}, {30, 8, {0, 0, 35, 14}}, {80, 25, {22, 4, 57, 18}}}},
        {"centred across only",
         {22, 2, 57, 16},
         ofCenterX,
         {{60, 18, {12, 2, 47, 16}}, {60, 12, {12, 0, 47, 14}}, {100, 30, {32, 0, 67, 14}}}},
        {"moved back only as far as it takes, and left there",
         {40, 10, 70, 18},
         0,
         {{79, 25, {40, 10, 70, 18}}, {60, 18, {30, 8, 60, 16}}, {80, 25, {30, 8, 60, 16}}}},
        {"larger than the desktop: the top-left corner shows",
         {20, 5, 70, 15},
         0,
         {{30, 8, {0, 0, 50, 10}}, {1, 1, {0, 0, 50, 10}}, {80, 25, {0, 0, 50, 10}}}},
        {"growing moves nothing that is not centred", {1, 1, 11, 4}, 0, {{120, 40, {1, 1, 11, 4}}}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        test::TTestApp<> T;
        TDialog D(C.Start, "Test");
        D.Options |= C.Options;
        Desktop->Insert(&D);
        D.Locate(C.Start);  // Insert centres it
        for (const auto& Step : C.Steps) {
            SCOPED_TRACE(testing::Message() << Step.Cols << "x" << Step.Rows);
            T.Driver.Resize(Step.Cols, Step.Rows);
            // The new size takes effect when the event loop runs, not in Resize itself.
            T.Pump();
            EXPECT_EQ(D.GetBounds(), Step.Bounds);
            EXPECT_EQ(D.Frame->Size, D.Size) << "the size never changes";
        }
        // The dialog is a local variable, so it has to leave the desktop before either is
        // destroyed.
        Desktop->Remove(&D);
    }
}

// The record of two input lines (MaxLen 5 and 3) with a counter view between them.
#pragma pack(push, 1)
struct TRecord {
    // A string field is a length byte followed by MaxLen bytes of text, here 1 + 5.
    uint8_t FirstLength;
    char First[5];
    // Packing keeps this at offset 6 and the record at 14 bytes; natural alignment would move it
    // to 8. Being unaligned, it is copied before a test macro binds a reference to it.
    int32_t Counter;
    uint8_t SecondLength;
    char Second[3];
};
#pragma pack(pop)

TEST(DialogData, SubviewRecordsAreSlicesOfTheCallersBufferInInsertionOrder) {
    TDialogScreen S;
    auto D = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Data");
    auto* First = new TInputLine(TRect(1, 1, 10, 2), 5);   // bytes 0..5
    auto* Counter = new TCounterView;                      // bytes 6..9
    auto* Second = new TInputLine(TRect(1, 3, 10, 4), 3);  // bytes 10..13
    D->Insert(First);
    D->Insert(new TButton(TRect(12, 1, 22, 3), "O~K~", cmOK, bfDefault));  // no record
    D->Insert(Counter);
    D->Insert(Second);
    // Fatal on a mismatch, since SetData and GetData would otherwise run past the record or
    // misplace its fields.
    ASSERT_EQ(D->DataSize(), sizeof(TRecord));

    TRecord Rec{3, {'a', 'b', 'c'}, 41, 2, {'x', 'y'}};
    D->SetData(&Rec);
    EXPECT_EQ(First->Data, "abc");
    EXPECT_EQ(Counter->Value, 41);
    EXPECT_EQ(Second->Data, "xy");
    EXPECT_EQ(int32_t{Rec.Counter}, 42) << "the subview wrote into the caller's record";

    First->Data = "hello";
    Counter->Value = 7;
    Second->Data = "z";
    TRecord Out;
    // A filler that no field expects, so bytes GetData fails to write stand out.
    std::memset(&Out, '?', sizeof(Out));
    D->GetData(&Out);
    EXPECT_EQ(Out.FirstLength, 5);
    // Five characters fill the field with no terminator, hence the explicit length.
    EXPECT_EQ(std::string(Out.First, 5), "hello");
    EXPECT_EQ(int32_t{Out.Counter}, 7);  // packed: compare a copy
    EXPECT_EQ(Out.SecondLength, 1);
    // The unused tail of a shorter string is cleared to zero bytes, not left as it was.
    EXPECT_EQ(std::string(Out.Second, 3), std::string({'z', '\0', '\0'}));
}

}  // namespace
}  // namespace tui
