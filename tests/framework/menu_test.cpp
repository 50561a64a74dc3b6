// Menu bar and menu boxes: look, opening, keys, mouse, hot keys and disabled items.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <picklist/framework/menus/menu_view.h>
#include <picklist/framework/menus/status_line.h>
#include <picklist/testkit/test_app.h>

#include "tests/framework/control_test_support.h"

namespace tui {
namespace {

// Each item has a command of its own, so the log tells which one was chosen. Exit is the exception
// and uses the framework's cmQuit.
enum : uint16_t { cmOpen = 200, cmCloseFile = 201, cmUndo = 202, cmDeep = 203 };

// An application with two menus (the second with a nested one) and the usual status keys.
// It logs the commands that reach it and whether a menu box was still open then.
class TMenuApp : public test::TProbeApp<TApplication> {
public:
    using TProbeApp::TProbeApp;

    // BoxOpen is taken when the command arrives, not at the end of the test, so it shows whether
    // the menus had closed by then.
    struct TLogEntry {
        uint16_t Command;
        bool BoxOpen;
    };

    // The command is logged before the base class acts on it. cmMenu is left out because it merely
    // activates the menu bar; the tests that press F10 can therefore still expect an empty log.
    void HandleEvent(TEvent& Event) override {
        if (Event.What == evCommand && Event.Command != cmMenu) {
            Log.push_back({Event.Command, BoxOpen()});
        }
        TApplication::HandleEvent(Event);
    }
    // Each item takes the next one as its last argument, so the nesting is the order on the
    // screen. The key label and the key code are separate: "F3" is just drawn, kbF3 is what works,
    // and kbNoKey marks an item without a hot key.
    void InitMenuBar() override {
        TRect R = GetExtent();
        R.B.Y = 1;
        // clang-format off
        MenuBar = new TMenuBar(R, NewMenu(
            NewSubMenu("~F~ile", hcNoContext, NewMenu(
                NewItem("~O~pen", "F3", kbF3, cmOpen, hcNoContext,
                NewItem("~C~lose", "", kbNoKey, cmCloseFile, hcNoContext,
                NewLine(
                NewItem("E~x~it", "Alt-X", kbAltX, cmQuit, hcNoContext))))),
            NewSubMenu("~E~dit", hcNoContext, NewMenu(
                NewItem("~U~ndo", "", kbNoKey, cmUndo, hcNoContext,
                NewSubMenu("~M~ore", hcNoContext, NewMenu(
                    NewItem("~D~eep", "", kbNoKey, cmDeep, hcNoContext)))))))));
        // clang-format on
    }
    // F10 reaches the menu bar through this line: its key is turned into cmMenu, on which all F10
    // cases depend. Alt-X is both here and on the Exit item, with the same command.
    void InitStatusLine() override {
        TRect R = GetExtent();
        R.A.Y = R.B.Y - 1;
        // clang-format off
        StatusLine = new TStatusLine(R, NewStatusDef(0, 0xFFFF,
            NewStatusKey("", kbF10, cmMenu,
            NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit))));
        // clang-format on
    }

    bool BoxOpen() const {
        // An open menu box is a view of the application itself, so it is found by its type among
        // the application's views.
        return FirstThat([](PView V) { return dynamic_cast<PMenuBox>(V) != nullptr; });
    }

    std::vector<TLogEntry> Log;
};

// One step of input.
struct TStep {
    // A Key step uses KeyCode; the three mouse steps use X and Y, which are screen cells counted
    // from 0.
    enum TKind { Key, Press, Drag, Release } Kind;
    uint16_t KeyCode = 0;
    int X = 0;
    int Y = 0;
};
TStep Key(uint16_t KeyCode) {
    return {TStep::Key, KeyCode};
}
// The 0 here and in the next two functions fills the unused KeyCode, so that X and Y land in their
// own fields.
TStep Press(int X, int Y) {
    return {TStep::Press, 0, X, Y};
}
TStep Drag(int X, int Y) {
    return {TStep::Drag, 0, X, Y};
}
TStep Release(int X, int Y) {
    return {TStep::Release, 0, X, Y};
}

// clang-format off
const std::map<uint8_t, char> MenuLegend = {
    {0x70, 'n'}, {0x74, 's'}, {0x20, 'g'}, {0x24, 'h'}, {0x78, 'x'}, {0x28, 'X'}, {0x71, 'd'},
    {0x08, '#'},
};
// clang-format on

// The File box (19 columns at x 0, rows 1-6) as drawn: a frame 17 cells wide, four blanks at
// least between an item's name and its key label.
const std::vector<std::string> FileBox = {
    " ┌───────────────┐ ", " │ Open       F3 │ ", " │ Close         │ ",
    " ├───────────────┤ ", " │ Exit    Alt-X │ ", " └───────────────┘ ",
};

// N cells of the desktop's pattern.
std::string Desk(int N) {
    // The pattern character is several bytes long in UTF-8, so the string is built by appending
    // and its size() is not N.
    std::string S;
    for (int I = 0; I < N; ++I) S += "░";
    return S;
}

// A fresh application fed with Steps: at the first idle pass (the input is used up then) it
// records the screen (Text, Attrs), lets go of the mouse and presses Esc three times, which
// closes whatever menus are still open.
class TMenuScreen {
public:
    // All steps are queued before anything runs, and Pump then works them off in one go. The tests
    // read the recorded picture for what was on the screen when the steps ended, and T for the
    // state after the menus have closed.
    explicit TMenuScreen(const std::vector<TStep>& Steps) {
        for (const TStep& S : Steps) {
            // clang-format off
            switch (S.Kind) {
            case TStep::Key: T.Key(S.KeyCode); break;
            case TStep::Press: T.Driver.PushMouse(TMouseRecord::Press, S.X, S.Y); break;
            case TStep::Drag: T.Driver.PushMouse(TMouseRecord::Move, S.X, S.Y); break;
            case TStep::Release: T.Driver.PushMouse(TMouseRecord::Release, S.X, S.Y); break;
            }
            // clang-format on
        }
        // The picture has to be taken from inside the idle call: when Pump returns, the Esc
        // presses have already closed the menus that it should show.
        T.App->OnIdle = [this] {
            for (int Y = 0; Y < 25; ++Y) {
                Text.push_back(T.Row(Y));
                Attrs.push_back(T.Attrs(Y, MenuLegend));
                // Kept cell by cell as well, because the frame characters are several bytes long
                // and a column number can't be used as an index into Text.
                for (int X = 0; X < 80; ++X) Cells[size_t(Y)][size_t(X)] = T.Driver.At(X, Y).Text();
            }
            // Some cases end with the button still down, such as "press and hold". The release is
            // at the right edge, far from the boxes, so that it can't choose an item.
            T.Driver.PushMouse(TMouseRecord::Release, 79, 12);
            for (int I = 0; I < 3; ++I) T.Key(kbEsc);
        };
        T.Pump();
    }

    // Drops the BoxOpen part of the log, so that tests can compare plain command lists. The order
    // of arrival is kept.
    std::vector<uint16_t> Commands() const {
        std::vector<uint16_t> C;
        for (const auto& E : T.App->Log) C.push_back(E.Command);
        return C;
    }
    // The box covers rows 1 to 6 and starts at column 0, so comparing the first bytes of each row
    // is enough and no column has to be found. If no picture was taken, at() throws and the test
    // fails.
    bool FileBoxShown() const {
        for (size_t I = 0; I < FileBox.size(); ++I) {
            if (Text.at(1 + I).substr(0, FileBox[I].size()) != FileBox[I]) return false;
        }
        return true;
    }

    // Cells [X, X + N) of row Y as recorded.
    std::string Cut(int Y, int X, int N) const {
        // Counts in cells, so X and N are right even behind frame characters.
        std::string Out;
        for (int I = X; I < X + N; ++I) Out += Cells[size_t(Y)][size_t(I)];
        return Out;
    }

    test::TTestApp<TMenuApp> T;
    // 25 rows of 80 cells exist from the start and are filled by index, while Text and Attrs grow
    // by one entry per row.
    std::vector<std::vector<std::string>> Cells{25, std::vector<std::string>(80)};
    std::vector<std::string> Text;
    std::vector<std::string> Attrs;
};

std::vector<TStep> Click(int X, int Y) {
    return {Press(X, Y), Release(X, Y)};
}

// A is taken by value, so the steps of B are added to a copy and the caller's list stays as it
// was.
std::vector<TStep> Then(std::vector<TStep> A, const std::vector<TStep>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// No steps means that the first idle pass shows the untouched screen. In the attributes 'n' is
// plain text and 's' a shortcut letter; 'g' and 'h' are the same two under the highlight. Each
// entry has a blank on both sides, so File is cells 0 to 5 and Edit 6 to 11.
TEST(MenuBar, IdleBarShowsEntriesWithShortcutLetters) {
    TMenuScreen S({});
    EXPECT_EQ(S.Text[0], " File  Edit " + std::string(68, ' '));
    EXPECT_EQ(S.Attrs[0], "nsnnnnnsnnnn" + std::string(68, 'n'));
    EXPECT_EQ(S.Text[1], Desk(80));
}

TEST(MenuBar, F10HighlightsTheBarWithoutDroppingABox) {
    const struct {
        const char* Name;
        std::vector<TStep> Steps;
        std::string Bar;
    } Cases[] = {
        {"F10", {Key(kbF10)}, "ghggggnsnnnn"},
        {"F10, Right moves along the bar", {Key(kbF10), Key(kbRight)}, "nsnnnnghgggg"},
        {"F10, Right, Left comes back", {Key(kbF10), Key(kbRight), Key(kbLeft)}, "ghggggnsnnnn"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMenuScreen S(C.Steps);
        EXPECT_EQ(S.Attrs[0].substr(0, 12), C.Bar);
        // Row 12 is far below the bar and serves as the sample of bare desktop.
        EXPECT_EQ(S.Text[1], S.Text[12]) << "no box: the rows below the bar are desktop";
        EXPECT_EQ(S.Text[2], S.Text[12]);
        // One of the Esc presses after the snapshot left the bar idle.
        EXPECT_EQ(S.T.Attrs(0, MenuLegend).substr(0, 12), "nsnnnnnsnnnn");
        EXPECT_TRUE(S.T.App->Log.empty());
    }
}

// Five ways in must end in the same picture. The last case never lets go of the button, which
// shows that the press opens the box and not the release.
TEST(MenuBar, OpensFromAltLetterClickAndF10ThenDownWithTheFirstItemHighlighted) {
    const std::pair<const char*, std::vector<TStep>> Cases[] = {
        {"F10, Down", {Key(kbF10), Key(kbDown)}},
        {"F10, Enter", {Key(kbF10), Key(kbEnter)}},
        {"Alt+F", {Key(kbAltF)}},
        {"click", Click(2, 0)},
        {"press and hold", {Press(2, 0)}},
    };
    for (const auto& [Name, Steps] : Cases) {
        SCOPED_TRACE(Name);
        TMenuScreen S(Steps);
        // The picture is taken once, with 25 rows. The check also protects the row indexes used
        // below.
        ASSERT_EQ(S.Text.size(), 25u);
        EXPECT_TRUE(S.FileBoxShown()) << S.Text[1] << "\n" << S.Text[2];
        EXPECT_EQ(S.Attrs[0].substr(0, 12), "ghggggnsnnnn");
        // Row 2 is the first item. The blank margin and the frame stay plain, and the highlight
        // fills all 15 cells between the frame lines, not just the name.
        EXPECT_EQ(S.Attrs[2].substr(0, 19), "nngh" + std::string(13, 'g') + "nn");
        EXPECT_EQ(S.Attrs[3].substr(0, 19), "nnnsnnnnnnnnnnnnnnn");
        // The shadow: two columns right of the box and one row below, characters kept.
        EXPECT_EQ(S.Attrs[2].substr(19, 3), "##d");
        // The shadow is shifted two columns to the right, so below the box the first two cells are
        // still plain desktop.
        EXPECT_EQ(S.Attrs[7].substr(0, 3), "dd#");
        EXPECT_EQ(S.Cut(7, 0, 3), Desk(3));
        EXPECT_TRUE(S.T.App->Log.empty());
        // The first Esc after the snapshot closed the box and left the bar idle.
        EXPECT_EQ(S.T.Row(1), Desk(80));
        EXPECT_EQ(S.T.Attrs(0, MenuLegend).substr(0, 12), "nsnnnnnsnnnn");
    }
}

// Most cases end with Enter as a probe: the command it gives tells which item was highlighted, and
// no command tells that the menu had closed. In "Left closes only the nested menu", Up goes from
// More to Undo and Enter gives cmUndo, which is possible only if the Edit box is still open. "Down
// skips the separator" needs two Downs from Open: Close, then Exit.
TEST(MenuBar, KeysMoveChooseAndClose) {
    struct TCase {
        const char* Name;
        std::vector<TStep> Steps;
        std::vector<uint16_t> Expected;
    };
    const TCase Cases[] = {
        {"Enter chooses the highlighted item", {Key(kbAltF), Key(kbEnter)}, {cmOpen}},
        {"Down moves", {Key(kbAltF), Key(kbDown), Key(kbEnter)}, {cmCloseFile}},
        {"Down skips the separator",
         {Key(kbAltF), Key(kbDown), Key(kbDown), Key(kbEnter)},
         {cmQuit}},
        {"Up wraps to the last item", {Key(kbAltF), Key(kbUp), Key(kbEnter)}, {cmQuit}},
        {"End and Home", {Key(kbAltF), Key(kbEnd), Key(kbHome), Key(kbEnter)}, {cmOpen}},
        {"a shortcut letter chooses", {Key(kbAltF), Key('x')}, {cmQuit}},
        {"upper case works too", {Key(kbAltF), Key('C')}, {cmCloseFile}},
        {"a letter of no item does nothing", {Key(kbAltF), Key('q'), Key(kbEnter)}, {cmOpen}},
        {"Right opens the next menu", {Key(kbAltF), Key(kbRight), Key(kbEnter)}, {cmUndo}},
        {"Left wraps to the last menu", {Key(kbAltF), Key(kbLeft), Key(kbEnter)}, {cmUndo}},
        {"Right then Left comes back",
         {Key(kbAltF), Key(kbRight), Key(kbLeft), Key(kbEnter)},
         {cmOpen}},
        {"Alt+letter of another menu switches", {Key(kbAltF), Key(kbAltE), Key(kbEnter)}, {cmUndo}},
        {"F10, then Down drops the box", {Key(kbF10), Key(kbDown), Key(kbEnter)}, {cmOpen}},
        {"F10, then Enter drops the box", {Key(kbF10), Key(kbEnter), Key(kbEnter)}, {cmOpen}},
        {"F10, then Alt+letter drops that box", {Key(kbF10), Key(kbAltE), Key(kbEnter)}, {cmUndo}},
        {"F10, Right only moves; Enter opens",
         {Key(kbF10), Key(kbRight), Key(kbEnter), Key(kbEnter)},
         {cmUndo}},
        {"one Esc closes the box and the bar", {Key(kbAltF), Key(kbEsc), Key(kbEnter)}, {}},
        {"one Esc closes a box dropped after F10",
         {Key(kbF10), Key(kbDown), Key(kbEsc), Key(kbDown), Key(kbEnter)},
         {}},
        {"Esc closes the highlighted bar", {Key(kbF10), Key(kbEsc), Key(kbEnter)}, {}},
        {"a nested menu opens with Right",
         {Key(kbAltE), Key(kbDown), Key(kbRight), Key(kbEnter)},
         {cmDeep}},
        {"Left closes only the nested menu",
         {Key(kbAltE), Key('m'), Key(kbLeft), Key(kbUp), Key(kbEnter)},
         {cmUndo}},
        {"Esc closes only the nested menu",
         {Key(kbAltE), Key('m'), Key(kbEsc), Key(kbUp), Key(kbEnter)},
         {cmUndo}},
        {"an item hot key inside the menu chooses it", {Key(kbAltF), Key(kbF3)}, {cmOpen}},
        {"an item hot key on the highlighted bar chooses it", {Key(kbF10), Key(kbF3)}, {cmOpen}},
        {"F10 in an open menu closes it", {Key(kbAltF), Key(kbF10), Key(kbEnter)}, {}},
        {"F10 on the highlighted bar closes it", {Key(kbF10), Key(kbF10), Key(kbEnter)}, {}},
        {"a status key closes the menus and is then handled", {Key(kbAltF), Key(kbAltX)}, {cmQuit}},
        {"reopening highlights the last chosen item",
         {Key(kbAltF), Key(kbDown), Key(kbEnter), Key(kbAltF), Key(kbEnter)},
         {cmCloseFile, cmCloseFile}},
        {"F10 and Down reopen at the last chosen item",
         {Key(kbAltF), Key(kbDown), Key(kbEnter), Key(kbF10), Key(kbDown), Key(kbEnter)},
         {cmCloseFile, cmCloseFile}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMenuScreen S(C.Steps);
        EXPECT_EQ(S.Commands(), C.Expected);
        // A command may arrive only when all boxes are gone, so that its handler finds the screen
        // without menus.
        for (const auto& E : S.T.App->Log) EXPECT_FALSE(E.BoxOpen) << E.Command;
        EXPECT_FALSE(S.T.App->BoxOpen());
    }
}

// In the File box row 2 is Open, 3 Close, 4 the separator and 5 Exit. On the bar, x 2 is File, x 8
// is Edit and x 40 is blank. FileBoxAtIdle is the state after the last step, before the closing
// Esc presses; it is false for the switch to Edit because another box is open then.
TEST(MenuBar, MouseOpensHighlightsAndChooses) {
    struct TCase {
        const char* Name;
        std::vector<TStep> Steps;
        std::vector<uint16_t> Expected;
        bool FileBoxAtIdle;
    };
    const TCase Cases[] = {
        {"click the bar, click an item", Then(Click(2, 0), Click(5, 2)), {cmOpen}, false},
        {"press on the bar, drag to an item, release",
         {Press(2, 0), Drag(5, 3), Drag(5, 5), Release(5, 5)},
         {cmQuit},
         false},
        {"a click outside closes the menus", Then(Click(2, 0), Click(40, 12)), {}, false},
        {"a click on the separator does nothing", Then(Click(2, 0), Click(5, 4)), {}, true},
        {"a click on another bar entry switches", Then(Click(2, 0), Click(8, 0)), {}, false},
        {"a click on the bar's blank part keeps the menu",
         Then(Click(2, 0), Click(40, 0)),
         {},
         true},
        {"a click on the blank bar opens nothing", Click(40, 0), {}, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMenuScreen S(C.Steps);
        EXPECT_EQ(S.Commands(), C.Expected);
        EXPECT_EQ(S.FileBoxShown(), C.FileBoxAtIdle);
        EXPECT_FALSE(S.T.App->BoxOpen());
    }
}

// The button is still down at the snapshot, so the menus switch during the drag. The Edit box
// opens at its entry's column, 6, and is 15 cells wide; its second item shows the arrow of a
// nested menu.
TEST(MenuBar, DraggingAlongTheBarSwitchesMenus) {
    TMenuScreen S({Press(2, 0), Drag(8, 0)});
    EXPECT_FALSE(S.FileBoxShown());
    EXPECT_EQ(S.Cut(2, 6, 15), " │ Undo      │ ");
    EXPECT_EQ(S.Cut(3, 6, 15), " │ More    ► │ ");
    EXPECT_EQ(S.Attrs[0].substr(0, 12), "nsnnnnghgggg");
}

TEST(MenuBox, StaysOnTheScreenWhenTheScreenShrinks) {
    // The Edit box (4 rows) opens below its entry at column 6; it is moved back as far as the
    // screen demands, its top line first, and does not move when the screen grows again.
    constexpr int Narrow = 20;  // narrower than 6 + the box's width
    const struct {
        int Cols, Rows;
        bool AtRightEdge;  // else at column 6
        int Top;
    } Steps[] = {
        {80, 25, false, 1},
        {Narrow, 10, true, 1},
        {Narrow, 3, true, 0},
        {80, 25, true, 0},
    };
    test::TTestApp<TMenuApp> T;
    size_t Next = 0;
    // Each call checks one size, then asks for the next and sets itself up for the idle pass that
    // follows the resize. Next is the size on the screen now. The captures by reference hold
    // because Pump runs while the locals still exist.
    std::function<void()> Check = [&] {
        SCOPED_TRACE(Next);
        PView Box = T.App->FirstThat([](PView V) { return dynamic_cast<PMenuBox>(V) != nullptr; });
        ASSERT_NE(Box, nullptr);
        // The case is worth something only if the box can't stay at column 6. It is 15 cells wide,
        // so it would end at 21 on a screen of 20 columns and has to move to 20 - 15 = 5.
        ASSERT_GT(6 + Box->Size.X, Narrow);
        ASSERT_EQ(Box->Size.Y, 4);
        const int Left = Steps[Next].AtRightEdge ? Narrow - Box->Size.X : 6;
        // With 10 rows the top stays at 1, since 1 + 4 fits. With 3 rows the box is taller than
        // the screen, so its top goes to 0 and the lower end is cut off.
        EXPECT_EQ(Box->Origin, (TPoint{Left, Steps[Next].Top}));
        if (++Next == std::size(Steps)) {
            // After the last size, Esc closes the menu so that Pump can return.
            T.Key(kbEsc);
            return;
        }
        T.Driver.Resize(Steps[Next].Cols, Steps[Next].Rows);
        T.App->OnIdle = Check;
    };
    T.App->OnIdle = Check;
    T.Key(kbAltE);
    T.Pump();
    // The checks above run inside the idle call and would be silent if it were never made, so the
    // count proves that all four sizes were seen.
    EXPECT_EQ(Next, std::size(Steps));
    EXPECT_FALSE(T.App->BoxOpen());
}

// The hot key works from the bar's menu data without showing the menu: the desktop starts right
// below the bar.
TEST(MenuBar, HotKeysIssueTheirCommandWhileNoMenuIsOpen) {
    TMenuScreen S({Key(kbF3)});
    EXPECT_EQ(S.Commands(), std::vector<uint16_t>{cmOpen});
    EXPECT_EQ(S.Text[1], Desk(80));
}

TEST(MenuBar, DisabledItemsAreDimmedAndInert) {
    test::TCommandsGuard Guard;
    // DisableCommand is static and belongs to no single application, so the three blocks below,
    // each with its own application, all find Open disabled. The guard is made before the change
    // and lives until the end of the test.
    TView::DisableCommand(cmOpen);
    {
        // The box opens with the disabled Open highlighted. Neither Enter nor its letter chooses
        // it, but Down can leave it for Close. The dimming covers the shortcut letter too, so the
        // row is 15 times 'x' with no 's'.
        TMenuScreen S({Key(kbF10), Key(kbEnter), Key('o'), Key(kbDown)});
        EXPECT_TRUE(S.T.App->Log.empty());
        EXPECT_EQ(S.Attrs[2].substr(0, 19), "nn" + std::string(15, 'x') + "nn");
        EXPECT_EQ(S.Attrs[3].substr(0, 19), "nngh" + std::string(13, 'g') + "nn");
    }
    {
        // Without the Down, the highlight is still on the disabled item, which has a colour of its
        // own, 'X'.
        TMenuScreen S({Key(kbAltF)});
        EXPECT_EQ(S.Attrs[2].substr(0, 19), "nn" + std::string(15, 'X') + "nn");
    }
    {
        // The hot key and the mouse are just as inert. A click on the disabled item also leaves
        // the box open, where an enabled one would have closed it.
        TMenuScreen S(Then({Key(kbF3)}, Then(Click(2, 0), Click(5, 2))));
        EXPECT_TRUE(S.T.App->Log.empty());
        EXPECT_TRUE(S.FileBoxShown());
    }
}

// The names are longer in bytes than on the screen: "Öffnen" has 7 bytes and 6 columns, "日本語" 9
// bytes and 6 columns. Counting bytes would make the box too wide and push the right frame line
// out of place.
TEST(MenuBox, WidthAndLabelsCountColumns) {
    test::TTestApp<> T;
    PMenu Menu =
        NewMenu(NewItem("~Ö~ffnen", "Strg-Ö", kbNoKey, cmOpen, hcNoContext,
                        NewSubMenu("日本語", hcNoContext,
                                   NewMenu(NewItem("~D~eep", "", kbNoKey, cmDeep, hcNoContext)))));
    const TPoint Size = TMenuBox::SizeFor(Menu);
    // The first 6 are the margin, the frame line and the inner blank on both sides; then come the
    // name (6), the gap (4) and the label (6), 22 in all. The height is two items and two frame
    // lines.
    EXPECT_EQ(Size, (TPoint{6 + 6 + 4 + 6, 4})) << "Öffnen, a gap and Strg-Ö in columns";
    auto* Box = new TMenuBox(TRect(0, 0, Size.X, Size.Y), Menu, nullptr);
    Desktop->Insert(Box);
    // Row 0 of the desktop is row 1 of the screen, below the menu bar.
    EXPECT_EQ(T.Text(1, 0, Size.X), " ┌──────────────────┐ ");
    EXPECT_EQ(T.Text(2, 0, Size.X), " │ Öffnen    Strg-Ö │ ");
    EXPECT_EQ(T.Text(3, 0, Size.X), " │ 日本語         ► │ ");
    // The box uses the menu it was given, so it is taken off the desktop and deleted first. The
    // menu belongs to the test, which frees it last.
    Desktop->Remove(Box);
    delete Box;
    DisposeMenu(Menu);
}

}  // namespace
}  // namespace tui
