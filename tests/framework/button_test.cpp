// Buttons: faces by focus and default role, the pressed look, keys, shortcuts, disabling.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <picklist/framework/dialogs/button.h>

#include "tests/framework/control_test_support.h"
#include "tests/framework/dialog_test_support.h"

namespace tui {
namespace {

using test::CharKey;
using test::TDialogScreen;
using test::TSampleDialog;

// The sample dialog lies at screen (2, 2): the button faces are on row 5, OK at x 4..12,
// Cancel at x 14..22.
constexpr int FaceRow = 5;

// The selected button takes the default role, and focus on the input line gives it back to OK, as
// "oi" and "ci" check. In the OK strings k marks the shortcut letter: the title takes two of the
// nine face cells, four blanks go before it, so K is at index 5.
TEST(ButtonLook, FaceColoursFollowTheFocusAndEnterPressesTheDefault) {
    const struct {
        const char* Focus;  // the views selected in turn: i input line, o OK, c Cancel
        const char* OkFace;
        const char* CancelFace;
        uint16_t EnterGives;
    } Cases[] = {
        {"i", "DDDDDkDDD", "ggggggggg", cmOK},     {"o", "fffffkfff", "ggggggggg", cmOK},
        {"c", "gggggkggg", "fffffffff", cmCancel}, {"oi", "DDDDDkDDD", "ggggggggg", cmOK},
        {"ci", "DDDDDkDDD", "ggggggggg", cmOK},    {"co", "fffffkfff", "ggggggggg", cmOK},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Focus);
        TDialogScreen S;
        TSampleDialog D;
        Desktop->Insert(D.Dialog);
        // Each letter moves the focus once more, so the last one decides the faces while the
        // earlier ones leave a history behind: "ci" must look the same as "i" alone.
        for (const char* F = C.Focus; *F; ++F) {
            (*F == 'i' ? PView(D.Input) : *F == 'o' ? D.Ok : D.Cancel)->Select();
        }
        EXPECT_EQ(S.Colors(FaceRow, 4, 9), C.OkFace);
        EXPECT_EQ(S.Colors(FaceRow, 14, 9), C.CancelFace);
        S.Key(kbEnter);
        EXPECT_EQ(S.Exec(D.Dialog, kbEsc), C.EnterGives);
    }
}

// The focused button holds the default role; deleted while inserted, it hands the role back
// on its way out, so that Enter presses OK again from the input line.
TEST(ButtonLook, DeletingTheFocusedButtonHandsTheDefaultRoleBack) {
    TDialogScreen S;
    TSampleDialog D;
    // Locals are destroyed in reverse order, so the dialog and the views in it go before the
    // screen and its application.
    std::unique_ptr<TDialog> Owned(D.Dialog);
    Desktop->Insert(D.Dialog);
    D.Cancel->Select();
    // Without this check the test could pass although the role had never left OK and nothing was
    // handed back.
    ASSERT_FALSE(D.Ok->AmDefault);
    delete D.Cancel;
    // The focus must be off the buttons here: a focused OK would show f instead of D, and Enter
    // would press it for its focus rather than its role.
    D.Input->Select();
    EXPECT_TRUE(D.Ok->AmDefault);
    EXPECT_EQ(S.Colors(FaceRow, 4, 1), "D") << "OK is drawn as the default";
    S.Key(kbEnter);
    EXPECT_EQ(S.Exec(D.Dialog, kbEsc), cmOK);
}

// The tildes take no cell. Width 10 gives a face of 9, so "OK" leaves 7 blanks, 4 left and 3
// right; width 9 leaves 6, split 3 and 3. A title wider than the face is cut at its end, and
// bfLeftJust puts one blank before the title.
TEST(ButtonLook, TitlesAreCentredOnTheFaceWithAnOddBlankOnTheLeft) {
    const struct {
        int Width;  // the face is one cell narrower, the shadow column beside it
        const char* Title;
        uint8_t Flags;
        const char* Face;
    } Cases[] = {
        {10, "O~K~", bfNormal, "    OK   "}, {10, "Cancel", bfNormal, "  Cancel "},
        {9, "O~K~", bfNormal, "   OK   "},   {12, "~S~elect", bfNormal, "   Select  "},
        {6, "Cancel", bfNormal, "Cance"},    {10, "Cancel", bfLeftJust, " Cancel  "},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Width << " " << C.Title);
        TDialogScreen S;
        TDialog D(TRect(0, 0, 30, 5), "");
        D.Insert(new TButton(TRect(1, 1, 1 + C.Width, 3), C.Title, cmOK, C.Flags));
        Desktop->Insert(&D);
        EXPECT_EQ(S.Text(2, 1, C.Width - 1), C.Face);  // desktop row 1
        // D is a local object, which the desktop must not keep or delete, so it is taken out
        // before its scope ends.
        Desktop->Remove(&D);
    }
}

TEST(ButtonLook, PressedWhileTheMouseIsHeldOnIt) {
    TDialogScreen S;
    TSampleDialog D;
    std::unique_ptr<TDialog> Owned(D.Dialog);
    std::string Face, Below, FaceColors;
    S.App->OnIdle = [&] {  // runs while the button tracks the held mouse
        // A filled Face marks the snapshot as taken, so a later idle pass neither overwrites it
        // nor queues a second release.
        if (!Face.empty()) return;
        Face = S.Text(FaceRow, 3, 11);
        Below = S.Text(FaceRow + 1, 3, 11);
        FaceColors = S.Colors(FaceRow, 3, 11);
        // The release is queued only now: placed right after the press, it would leave no idle
        // pass in which to see the button held down.
        S.Driver.PushMouse(TMouseRecord::Release, 6, FaceRow);
    };
    S.Driver.PushMouse(TMouseRecord::Press, 6, FaceRow);
    EXPECT_EQ(S.Exec(D.Dialog, kbEsc), cmOK);
    EXPECT_EQ(Face, "      OK   ") << "shifted one cell right, no shadow";
    EXPECT_EQ(Below, "           ");
    // The strip starts at x 3, one cell before the resting face. The nine face cells now lie at x
    // 5..13 instead of 4..12, and the k has moved from x 9 to x 10.
    EXPECT_EQ(FaceColors, "Fnfffffkfff");
}

// "日本" is six bytes and two characters but four columns, so a face of 11 has 7 blanks, 4 left and
// 3 right. The five wide characters of the last title leave a single blank, which goes to the
// left.
TEST(ButtonLook, TitleIsCentredByColumns) {
    const struct {
        const char* Title;
        const char* Face;  // 11 cells and the shadow
    } Cases[] = {
        {"Cancel", "   Cancel  ▄"},
        {"~О~тмена", "   Отмена  ▄"},  // two bytes a letter
        {"日本", "    日本   ▄"},
        {"~日~本語です", " 日本語です▄"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Title);
        TDialogScreen S;
        auto* D = new TDialog(TRect(0, 0, 20, 5), "");  // at screen (0, 1)
        D->Insert(new TButton(TRect(2, 1, 14, 3), C.Title, cmOK, bfNormal));
        Desktop->Insert(D);
        EXPECT_EQ(S.Text(2, 2, 12), C.Face);
    }
}

TEST(ButtonMouse, PressedOnlyWhenReleasedOnTheFace) {
    const struct {
        TPoint Press;
        TPoint Release;
        uint16_t Result;
    } Cases[] = {
        {{6, FaceRow}, {12, FaceRow}, cmOK},
        {{6, FaceRow}, {13, FaceRow}, cmCancel},     // the shadow column is not the face
        {{6, FaceRow}, {6, FaceRow + 1}, cmCancel},  // nor the shadow row
        {{6, FaceRow}, {30, FaceRow}, cmCancel},     // moved off
        {{13, FaceRow}, {6, FaceRow}, cmCancel},     // a press on the shadow does nothing
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Release);
        TDialogScreen S;
        TSampleDialog D;
        std::unique_ptr<TDialog> Owned(D.Dialog);
        S.Drag(C.Press, C.Release);
        // A press that does not count leaves the dialog open, and the Esc handed to Exec then ends
        // it with cmCancel.
        EXPECT_EQ(S.Exec(D.Dialog, kbEsc), C.Result);
    }
}

// A dialog with an input line, "~Y~es" covered by a static text, and "~N~o".
struct TShortcutDialog {
    TShortcutDialog() : Dialog(new TDialog(TRect(0, 0, 30, 8), "Keys")) {
        Dialog->Insert(Input = new TInputLine(TRect(2, 1, 20, 2), 10));
        Dialog->Insert(Yes = new TButton(TRect(2, 3, 12, 5), "~Y~es", cmYes, bfNormal));
        Dialog->Insert(No = new TButton(TRect(14, 3, 24, 5), "~N~o", cmNo, bfNormal));
        // Its rectangle contains all of the Yes button, so that only keys can show whether Yes
        // still responds.
        Dialog->Insert(new TStaticText(TRect(1, 3, 13, 5), "over Yes"));
    }
    // Nothing here deletes the dialog: each test either wraps it in a unique_ptr or inserts it
    // into the desktop.
    PDialog Dialog;
    PInputLine Input;
    PButton Yes;
    PButton No;
};

TEST(ButtonKeys, ShortcutsSpaceAndEnter) {
    const struct {
        const char* Name;
        bool InputFocused;
        uint16_t Key;
        uint16_t Result;
        const char* Typed;
    } Cases[] = {
        {"Alt+letter of a covered button", true, kbAltY, cmYes, ""},
        {"Alt+letter with a button focused", false, kbAltN, cmNo, ""},
        {"letter alone goes to the focused input line", true, CharKey('y'), cmCancel, "y"},
        {"letter alone in the post-process phase", false, CharKey('n'), cmNo, ""},
        {"upper-case letter", false, CharKey('N'), cmNo, ""},
        {"Space on the focused button", false, kbSpace, cmYes, ""},
        {"Enter on the focused button", false, kbEnter, cmYes, ""},
        {"unrelated letter", false, CharKey('x'), cmCancel, ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDialogScreen S;
        TShortcutDialog D;
        std::unique_ptr<TDialog> Owned(D.Dialog);
        (C.InputFocused ? PView(D.Input) : D.Yes)->Select();
        S.Key(C.Key);
        EXPECT_EQ(S.Exec(D.Dialog, kbEsc), C.Result);
        // The text shows where the key went: a plain y must land in the focused line without
        // pressing Yes, while Alt+Y must press Yes and leave no letter behind.
        EXPECT_EQ(D.Input->Data, C.Typed);
    }
}

TEST(ButtonKeys, ATitleWithoutTildeHasNoShortcut) {
    for (uint16_t Key : {uint16_t(kbAltY), CharKey('y'), CharKey('Y')}) {
        SCOPED_TRACE(Key);
        TDialogScreen S;
        auto Dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Keys");
        auto* Yes = new TButton(TRect(2, 3, 12, 5), "Yes", cmYes, bfNormal);
        Dialog->Insert(Yes);
        Dialog->Insert(new TButton(TRect(14, 3, 24, 5), "~N~o", cmNo, bfNormal));
        // With a button focused no input line can take the letter, so cmCancel means that neither
        // button answered to it.
        Yes->Select();
        S.Key(Key);
        EXPECT_EQ(S.Exec(Dialog.get(), kbEsc), cmCancel);
    }
}

// The press gives no modal result to check, so a spy in the same dialog counts the broadcasts of
// 1234 that name B as their source.
TEST(ButtonKeys, BroadcastButtonBroadcastsItsCommand) {
    TDialogScreen S;
    auto* D = new TDialog(TRect(0, 0, 20, 6), "B");
    auto* Spy = new test::TBroadcastSpy;
    auto* B = new TButton(TRect(2, 2, 12, 4), "~G~o", 1234, bfBroadcast);
    D->Insert(Spy);
    D->Insert(B);
    Desktop->Insert(D);
    S.Key(kbAltG);
    S.Pump();
    EXPECT_EQ(Spy->Count(1234, B), 1);
}

TEST(ButtonCommands, ADisabledCommandDimsTheButtonAndMakesItInert) {
    // Which commands are enabled is state of TView as a whole, not of one view. The guard is
    // declared first and so outlives the screen and the dialog.
    test::TCommandsGuard Guard;
    TDialogScreen S;
    TShortcutDialog D;  // at screen (0, 1)
    // Yes lies under the static text, so this second button with the same command serves for the
    // colours and the click. It has no tilde, which leaves Alt+Y to Yes.
    D.Dialog->Insert(new TButton(TRect(2, 5, 12, 7), "Uncovered", cmYes, bfNormal));
    Desktop->Insert(D.Dialog);
    D.Input->Select();
    const std::map<uint8_t, char> Legend = {{0x78, 'x'}, {0x20, 'g'}, {0x2E, 'k'}};
    // Disabling comes first, so that the second pass proves the same buttons come back to life.
    for (bool Enabled : {false, true}) {
        SCOPED_TRACE(Enabled);
        if (Enabled) {
            TView::EnableCommand(cmYes);
        } else {
            TView::DisableCommand(cmYes);
        }
        S.Pump();  // the idle pass broadcasts the change
        EXPECT_EQ(D.Yes->GetState(sfDisabled), !Enabled);
        // Dialog row 5 is screen row 6, and the nine cells from x 2 are the face without its
        // shadow column.
        EXPECT_EQ(S.Attrs(6, Legend).substr(2, 9), Enabled ? "ggggggggg" : "xxxxxxxxx");
        S.Key(kbAltY);
        EXPECT_EQ(S.Exec(D.Dialog, kbEsc), Enabled ? cmYes : cmCancel);
        S.Click(5, 6);
        EXPECT_EQ(S.Exec(D.Dialog, kbEsc), Enabled ? cmYes : cmCancel);
    }
}

// The button is in no dialog and no idle pass runs, so no broadcast can reach it: the constructor
// itself must look up the command's state.
TEST(ButtonCommands, AButtonMadeForADisabledCommandStartsDisabled) {
    test::TCommandsGuard Guard;
    TView::DisableCommand(cmYes);
    TButton B(TRect(0, 0, 10, 2), "~Y~es", cmYes, bfNormal);
    EXPECT_TRUE(B.GetState(sfDisabled));
}

}  // namespace
}  // namespace tui
