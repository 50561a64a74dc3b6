// Status line: look, keys and clicks turned into commands, definitions by help context.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <picklist/framework/menus/status_line.h>
#include <picklist/testkit/test_app.h>

#include "tests/framework/control_test_support.h"

namespace tui {
namespace {

enum : uint16_t { cmSave = 200, cmHelpOnly = 201 };
constexpr uint16_t hcEditor = 10;

// Keys for every context, and other ones while the focused view's help context is hcEditor.
class TStatusApp : public test::TProbeApp<TApplication> {
public:
    using TProbeApp::TProbeApp;

    void InitStatusLine() override {
        TRect R = GetExtent();
        R.A.Y = R.B.Y - 1;
        // clang-format off
        StatusLine = new TStatusLine(R,
            NewStatusDef(hcEditor, hcEditor,
                NewStatusKey("~F2~ Save", kbF2, cmSave,
                NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit)),
            NewStatusDef(0, 0xFFFF,
                NewStatusKey("", kbF10, cmMenu,
                NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit,
                NewStatusKey("~F1~ Help", kbF1, cmHelpOnly))))));
        // clang-format on
    }
    void HandleEvent(TEvent& Event) override {
        if (Event.What == evCommand) Commands.push_back(Event.Command);
        TApplication::HandleEvent(Event);
    }
    std::vector<uint16_t> Commands;
};

class StatusLineTest : public ::testing::Test {
protected:
    // What the status line makes of an event.
    TEvent Handle(TEvent E) {
        StatusLine->HandleEvent(E);
        return E;
    }

    test::TTestApp<TStatusApp> T;
};

TEST_F(StatusLineTest, ShowsTheKeysWithTextFromColumnZero) {
    EXPECT_EQ(T.Row(24), " Alt-X Exit  F1 Help " + std::string(59, ' '));
    EXPECT_EQ(T.Attrs(24), "nsssssnnnnnnnssnnnnnn" + std::string(59, 'n'));
}

TEST(StatusLineWidths, KeysAreMeasuredInColumns) {
    // "F2 Сохранить" takes 12 columns (21 bytes) and its blanks 2 more: it fits a 20-column
    // line, and the key after it does not.
    test::TTestApp<> T(20, 5);
    auto* S =
        new TStatusLine(TRect(0, 4, 20, 5),
                        NewStatusDef(0, 0xFFFF,
                                     NewStatusKey("~F2~ Сохранить", kbF2, cmSave,
                                                  NewStatusKey("~F3~ 日本", kbF3, cmHelpOnly))));
    T.App->Insert(S);
    EXPECT_EQ(T.Text(4, 0, 20), " F2 Сохранить       ");
    EXPECT_EQ(T.Attrs(4), "nssnnnnnnnnnnn" + std::string(6, 'n'));
}

TEST_F(StatusLineTest, KeysOfTheDefinitionInForceBecomeCommands) {
    struct TCase {
        uint16_t Key;
        uint16_t What;
        uint16_t Command;
    };
    const TCase Cases[] = {
        {kbF10, evCommand, cmMenu},  // shown with no text, works all the same
        {kbAltX, evCommand, cmQuit},
        {kbF2, evKeyDown, 0},  // a key of another definition
        {kbF9, evKeyDown, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Key);
        TEvent E = Handle(TEvent::Key(C.Key));
        EXPECT_EQ(E.What, C.What);
        EXPECT_EQ(E.Command, C.Command);
    }
}

TEST_F(StatusLineTest, ADisabledCommandIsDimmedAndItsKeyStaysAKey) {
    test::TCommandsGuard Guard;
    TView::DisableCommand(cmHelpOnly);
    T.App->Idle();
    EXPECT_EQ(T.Attrs(24, {{0x70, 'n'}, {0x74, 's'}, {0x78, 'x'}}).substr(12, 9), "xxxxxxxxx");
    EXPECT_EQ(Handle(TEvent::Key(kbF1)).What, evKeyDown);
}

TEST_F(StatusLineTest, FollowsTheHelpContextOfTheFocusedView) {
    auto* Editor = new TView(TRect(0, 0, 10, 5));
    Editor->Options |= ofSelectable;
    Editor->HelpCtx = hcEditor;
    Desktop->Insert(Editor);
    T.App->Idle();
    EXPECT_EQ(T.Row(24).substr(0, 21), " F2 Save  Alt-X Exit ");
    EXPECT_EQ(Handle(TEvent::Key(kbF2)).Command, cmSave);
    EXPECT_EQ(Handle(TEvent::Key(kbF10)).What, evKeyDown);

    delete Editor;
    T.App->Idle();
    EXPECT_EQ(T.Row(24).substr(0, 21), " Alt-X Exit  F1 Help ");
}

TEST_F(StatusLineTest, AClickIssuesTheKeyReleasedOverAndHighlightsWhilePressed) {
    struct TCase {
        const char* Name;
        TPoint Release;
        std::vector<uint16_t> Expected;
    };
    const TCase Cases[] = {
        {"released on the key", {3, 24}, {cmQuit}},
        {"released on the next key", {15, 24}, {cmHelpOnly}},
        {"released off the status line", {40, 10}, {}},
        {"released on the blank part", {40, 24}, {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        T.App->Commands.clear();
        std::string WhilePressed;
        T.Driver.PushMouse(TMouseRecord::Press, 3, 24);
        T.App->OnIdle = [&] {
            StatusLine->DrawView();  // a redraw while pressed (a command set change) keeps it
            WhilePressed = T.Attrs(24).substr(0, 14);
            T.Driver.PushMouse(TMouseRecord::Move, C.Release.X, C.Release.Y);
            T.Driver.PushMouse(TMouseRecord::Release, C.Release.X, C.Release.Y);
        };
        T.Pump();
        EXPECT_EQ(WhilePressed, "ghhhhhggggggns");
        EXPECT_EQ(T.App->Commands, C.Expected);
        EXPECT_EQ(T.Attrs(24).substr(0, 14), "nsssssnnnnnnns");
    }
}

// A press whose release has not come (yet) holds back no key: the key ends the tracking, as
// a release off the status line would, and then has its effect.
TEST_F(StatusLineTest, KeysWhileTheButtonIsHeldAreNotLost) {
    const struct {
        const char* Name;
        TPoint Press;
        std::vector<uint16_t> Keys;
        std::vector<uint16_t> Expected;
    } Cases[] = {
        {"pressed on the blank part", {40, 24}, {kbF1, kbAltX}, {cmHelpOnly, cmQuit}},
        {"pressed on a key", {3, 24}, {kbF1}, {cmHelpOnly}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        T.App->Commands.clear();
        T.Driver.PushMouse(TMouseRecord::Press, C.Press.X, C.Press.Y);
        for (uint16_t Key : C.Keys) T.Key(Key);
        T.App->OnIdle = [&] { T.Driver.PushMouse(TMouseRecord::Release, 40, 10); };
        T.Pump();
        EXPECT_EQ(T.App->Commands, C.Expected);
        EXPECT_EQ(T.Attrs(24).substr(0, 14), "nsssssnnnnnnns");
    }
}

// A character outside the code page comes with KeyCode 0, the code of an item without a key.
TEST(StatusLineKeys, ACharacterWithoutClassicCodeIsNoItemsKey) {
    test::TTestScreen Screen;
    TStatusLine Line(TRect(0, 24, 80, 25),
                     NewStatusDef(0, 0xFFFF, NewStatusKey("Quit", kbNoKey, cmQuit)));
    TEvent E = test::CharEvent("Ж");
    ASSERT_EQ(E.KeyCode, kbNoKey);
    Line.HandleEvent(E);
    EXPECT_EQ(E.What, evKeyDown);
}

}  // namespace
}  // namespace tui
