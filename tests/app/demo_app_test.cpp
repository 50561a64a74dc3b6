// TDemoApp: the main screen, the Tests menu, the dispatch of the test commands, quitting,
// clearing every event, and the gadgets at the right edge on any screen size.
#include "app/demo_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <picklist/framework/menus/menu_view.h>
#include <picklist/framework/menus/status_line.h>
#include <picklist/platform/system/os_services.h>
#include <picklist/testkit/test_app.h>

#include "app/demo_dialogs.h"

namespace tui {
namespace {

// Fixed values make the gadgets' text predictable: the time 9, 5, 3 shows as "09:05:03 " and the
// heap figure as "   123456", right-aligned in nine columns.
class TFakeOs : public TOsServices {
public:
    TTimeOfDay TimeOfDay() override { return {9, 5, 3, 0}; }
    int64_t FreeHeap() override { return 123456; }
};

// How often each test procedure ran, and how many views the application held then.
struct TCalls {
    int Test1 = 0;
    int Test2 = 0;
    size_t AppViews = 0;
};
// Kept at namespace level because the probe lambdas capture nothing and could not reach a fixture
// member. The fixture's constructor resets it, so no counts carry over from one test to the next.
TCalls Calls;

class DemoAppTest : public ::testing::Test {
protected:
    explicit DemoAppTest(int Cols = 80, int Rows = 25) : T(Cols, Rows) { Calls = {}; }

    void Click(int X, int Y) { T.Click(X, Y); }

    // The order of these members matters: the fake services and the probes are set up before the
    // application in T is built, and they outlast it, since members are destroyed in reverse
    // order.
    TFakeOs Fake;
    TScopedOsServices UseFake{Fake};
    // Each probe counts its call and notes how many views the application holds at that moment, so
    // a menu box still open while a test procedure runs would show up in AppViews.
    TScopedTestProcedures UseProbes{[] {
                                        ++Calls.Test1;
                                        Calls.AppViews = Application->SubViews().size();
                                    },
                                    [] {
                                        ++Calls.Test2;
                                        Calls.AppViews = Application->SubViews().size();
                                    }};
    test::TTestApp<test::TProbeApp<TDemoApp>> T;
};

// A row of the desktop's pattern, Cols wide.
std::string DesktopRow(int Cols) {
    std::string Row;
    // The shade character takes several bytes in UTF-8, so it is appended as a string;
    // std::string(Cols, ch) repeats only single bytes.
    for (int I = 0; I < Cols; ++I) Row += "░";
    return Row;
}

const std::string Desktop80 = DesktopRow(80);

TEST_F(DemoAppTest, MainScreen) {
    EXPECT_EQ(T.Row(0), " Tests " + std::string(73, ' ')) << "the clock is blank at first";
    T.App->Idle();
    // The clock text appears only after the idle pass. The widths add up to the row: 7 for the
    // menu title, 64 blanks and 9 for the clock make 80.
    EXPECT_EQ(T.Row(0), " Tests " + std::string(64, ' ') + "09:05:03 ");
    // Attrs gives one letter per cell. The "s" in the second cell is the T of Tests, the letter
    // marked by tildes in the menu record.
    EXPECT_EQ(T.Attrs(0), "nsnnnnn" + std::string(73, 'n'));
    for (int Y = 1; Y < 24; ++Y) EXPECT_EQ(T.Row(Y), Desktop80) << Y;
    EXPECT_EQ(T.Attrs(12), std::string(80, 'd'));
    EXPECT_EQ(T.Row(24), " Alt-X Exit " + std::string(59, ' ') + "   123456");
    EXPECT_EQ(T.Attrs(24), "nsssssnnnnnn" + std::string(68, 'n'));
}

// A menu tree as lines: text, key label, key code, command and help context of each entry.
void DescribeMenu(PMenu Menu, const std::string& Indent, std::vector<std::string>& Lines) {
    // Entries of one level are chained through Next; submenus are followed by recursion, two
    // spaces deeper, so the order of Lines is the order on screen.
    for (PMenuItem P = Menu->Items; P; P = P->Next) {
        // An entry without a name is a separator, so its other fields are left out.
        if (P->Name.empty()) {
            Lines.push_back(Indent + "---");
            continue;
        }
        char Line[96];
        std::snprintf(Line, sizeof Line, "\"%s\" \"%s\" %04X cm %u hc %u", P->Name.c_str(),
                      P->Param.c_str(), P->KeyCode, P->Command, P->HelpCtx);
        Lines.push_back(Indent + Line);
        if (P->SubMenu) DescribeMenu(P->SubMenu, Indent + "  ", Lines);
    }
}

TEST_F(DemoAppTest, MenuAndStatusRecordsAndTheViewsFromBackToFront) {
    std::vector<std::string> Menu;
    DescribeMenu(MenuBar->Menu, "", Menu);
    EXPECT_EQ(Menu, (std::vector<std::string>{
                        "\"~T~ests\" \"\" 0000 cm 0 hc 0",
                        "  \"~T~est1\" \"F3\" 3D00 cm 100 hc 0",
                        "  \"~T~est2\" \"F4\" 3E00 cm 101 hc 0",
                        "  ---",
                        "  \"E~x~it\" \"Alt-X\" 2D00 cm 1 hc 0",
                    }));
    std::vector<std::string> Status;
    for (PStatusDef D = StatusLine->Defs; D; D = D->Next) {
        Status.push_back("def " + std::to_string(D->Min) + "-" + std::to_string(D->Max));
        for (PStatusItem K = D->Items; K; K = K->Next) {
            char Line[64];
            std::snprintf(Line, sizeof Line, "  \"%s\" %04X cm %u", K->Text.c_str(), K->KeyCode,
                          K->Command);
            Status.push_back(Line);
        }
    }
    // The first item has no text and so takes no room on the row, yet it still ties a key to a
    // command.
    EXPECT_EQ(Status, (std::vector<std::string>{"def 0-65535", "  \"\" 4400 cm 3",
                                                "  \"~Alt-X~ Exit\" 2D00 cm 1"}));
    EXPECT_EQ(MenuBar->GetBounds(), TRect(0, 0, 80, 1));
    EXPECT_EQ(StatusLine->GetBounds(), TRect(0, 24, 80, 25));
    // The gadgets come last, in front of the menu bar and status line whose right ends they cover.
    EXPECT_EQ(T.App->SubViews(),
              (std::vector<PView>{Desktop, StatusLine, MenuBar, T.App->Clock, T.App->Heap}));
}

TEST_F(DemoAppTest, TheTestsMenuOpensFromF10ThenDownAltTAndAClickAndOneEscClosesIt) {
    // A frame 17 cells wide around 15: " Test1      F3 ".
    const std::vector<std::string> Box = {
        " ┌───────────────┐ ", " │ Test1      F3 │ ", " │ Test2      F4 │ ",
        " ├───────────────┤ ", " │ Exit    Alt-X │ ", " └───────────────┘ ",
    };
    const std::pair<const char*, std::function<void()>> Ways[] = {
        {"F10, Down",
         [&] {
             T.Key(kbF10);
             T.Key(kbDown);
         }},
        {"Alt+T", [&] { T.Key(kbAltT); }},
        {"click", [&] { Click(3, 0); }},
    };
    for (const auto& [Name, Open] : Ways) {
        SCOPED_TRACE(Name);
        std::vector<std::string> Rows;
        std::string Test1Attrs;
        Open();
        // The box can be read only while the menu is open, so the idle hook copies it and then
        // presses Esc to let the menu close. A second pass would append six more rows and fail the
        // comparison with Box.
        T.App->OnIdle = [&] {
            for (int Y = 1; Y <= 6; ++Y) Rows.push_back(T.Text(Y, 0, 19));
            // Row 2 holds Test1. Skipping the blank and the frame's left side leaves the 15 inner
            // cells, where "h" is the highlighted shortcut letter.
            Test1Attrs = T.Attrs(2).substr(2, 15);
            T.Key(kbEsc);
        };
        T.Pump();
        EXPECT_EQ(Rows, Box);
        EXPECT_EQ(Test1Attrs, "gh" + std::string(13, 'g')) << "Test1 highlighted";
        // Row 12 lies below the box and shows plain desktop, so it serves as the reference for a
        // restored row 1.
        EXPECT_EQ(T.Row(1), T.Row(12)) << "Esc closed the box";
        EXPECT_EQ(T.Attrs(0).substr(0, 7), "nsnnnnn") << "and the bar";
    }
}

TEST_F(DemoAppTest, F10HighlightsTestsWithoutDroppingTheBox) {
    // This local Desktop is a string that hides the global view of the same name.
    std::string Bar, BelowBar, Desktop;
    T.Key(kbF10);
    T.App->OnIdle = [&] {
        Bar = T.Attrs(0).substr(0, 8);
        BelowBar = T.Row(1);
        Desktop = T.Row(12);
        T.Key(kbEsc);
    };
    T.Pump();
    // Seven highlighted cells cover " Tests "; the eighth is ordinary bar again.
    EXPECT_EQ(Bar, "ghgggggn");
    EXPECT_EQ(BelowBar, Desktop) << "no box";
    EXPECT_EQ(T.Attrs(0).substr(0, 7), "nsnnnnn") << "Esc left the bar";
}

TEST_F(DemoAppTest, HotKeysAndMenuItemsRunEachTestOnceOverAClosedMenu) {
    struct TCase {
        const char* Name;
        std::function<void()> Input;
        int Test1;
        int Test2;
    };
    // Down after F10 opens the box on Test1, whereas Alt+T opens it with Test1 already
    // highlighted, so there one Down reaches Test2. For the mouse, row 1 is the frame, row 2 Test1
    // and row 3 Test2.
    const TCase Cases[] = {
        // clang-format off
        {"F3", [&] { T.Key(kbF3); }, 1, 0},
        {"F4", [&] { T.Key(kbF4); }, 0, 1},
        {"menu item Test1", [&] { T.Key(kbF10); T.Key(kbDown); T.Key(kbEnter); }, 1, 0},
        {"menu item Test2", [&] { T.Key(kbAltT); T.Key(kbDown); T.Key(kbEnter); }, 0, 1},
        {"shortcut letter", [&] { T.Key(kbAltT); T.Key('t'); }, 1, 0},
        {"click on Test2", [&] { Click(3, 0); Click(5, 3); }, 0, 1},
        // clang-format on
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The cases share one fixture, so the counts must start from zero for each.
        Calls = {};
        C.Input();
        T.Pump();
        EXPECT_EQ(Calls.Test1, C.Test1);
        EXPECT_EQ(Calls.Test2, C.Test2);
        EXPECT_EQ(Calls.AppViews, 5u) << "desktop, status line, menu bar, clock, heap: no box";
    }
}

TEST(DemoApp, AltXTheExitItemAndTheStatusKeyEndRun) {
    // Up from Test1, the first entry, wraps round to Exit, the last. Exit is on row 5 of the
    // screen, after the frame, two items and the separator.
    const std::pair<const char*, std::function<void(test::TTestApp<TDemoApp>&)>> Cases[] = {
        // clang-format off
        {"Alt-X", [](auto& T) { T.Key(kbAltX); }},
        {"Exit by letter", [](auto& T) { T.Key(kbF10); T.Key(kbDown); T.Key('x'); }},
        {"Exit by arrows", [](auto& T) { T.Key(kbAltT); T.Key(kbUp); T.Key(kbEnter); }},
        {"Exit by mouse", [](auto& T) { T.Click(3, 0); T.Click(5, 5); }},
        {"click on Alt-X Exit", [](auto& T) { T.Click(3, 24); }},
        // clang-format on
    };
    for (const auto& [Name, Input] : Cases) {
        SCOPED_TRACE(Name);
        TFakeOs Fake;
        TScopedOsServices UseFake(Fake);
        // Each case needs a new application because Run ends it.
        test::TTestApp<TDemoApp> T;
        Input(T);
        T.App->Run();  // returns only on cmQuit
        // Had Run ended before the last key or click, input would be left here.
        EXPECT_EQ(T.Driver.PendingInput(), 0u);
    }
}

TEST_F(DemoAppTest, HandleEventClearsEveryEvent) {
    const std::pair<const char*, TEvent> Cases[] = {
        {"cmTest1", TEvent::Message(evCommand, cmTest1)},
        {"unknown command", TEvent::Message(evCommand, 999)},
        {"unused key", TEvent::Key(kbCtrlQ)},
        {"mouse down", TEvent::Mouse(evMouseDown, {40, 12})},
        {"mouse up", TEvent::Mouse(evMouseUp, {40, 12})},
        {"broadcast", TEvent::Message(evBroadcast, 999)},
        {"empty event", TEvent{}},
    };
    for (const auto& [Name, Event] : Cases) {
        SCOPED_TRACE(Name);
        // HandleEvent changes the event it is given, and the table is const, so it gets a copy.
        TEvent E = Event;
        T.App->HandleEvent(E);
        EXPECT_EQ(E.What, evNothing);
    }
    // The count covers all seven cases: only cmTest1 may have run the procedure.
    EXPECT_EQ(Calls.Test1, 1);
}

class DemoAppLargeTest : public DemoAppTest {
protected:
    DemoAppLargeTest() : DemoAppTest(120, 50) {}
};

TEST_F(DemoAppLargeTest, GadgetsStayNineColumnsAtTheRightEdgeAlsoAfterAResize) {
    struct TSize {
        int Cols;
        int Rows;
    };
    // A terminal narrower than a gadget or only one row high must leave no trace once it is
    // large again.
    for (TSize S : {TSize{120, 50}, TSize{100, 30}, TSize{8, 3}, TSize{1, 1}, TSize{130, 60}}) {
        SCOPED_TRACE(std::to_string(S.Cols) + "x" + std::to_string(S.Rows));
        // The first size is the one the fixture starts with and needs no resize. Comparing widths
        // is enough because neighbouring sizes in the list differ in width.
        if (S.Cols != T.App->Size.X) {
            T.Driver.Resize(S.Cols, S.Rows);
            T.Pump();
        }
        T.App->Idle();
        // The gadgets keep their nine columns even when the screen is narrower: at 8 columns the
        // left edge is -1, at 1 column it is -8.
        EXPECT_EQ(T.App->Clock->GetBounds(), TRect(S.Cols - 9, 0, S.Cols, 1));
        EXPECT_EQ(T.App->Heap->GetBounds(), TRect(S.Cols - 9, S.Rows - 1, S.Cols, S.Rows));
        // On one row the desktop has no room and no negative size either.
        EXPECT_EQ(Desktop->GetBounds(), TRect(0, 1, S.Cols, std::max(S.Rows - 1, 1)));
        // Below nine columns the subtraction in the substr calls would wrap to a huge offset and
        // substr would throw, so only the bounds are checked there.
        if (S.Cols < 9) continue;
        // substr counts bytes, which equal columns here because this row is plain ASCII.
        EXPECT_EQ(T.Row(0).substr(size_t(S.Cols) - 9), "09:05:03 ");
        std::string Bottom = T.Row(S.Rows - 1);
        EXPECT_EQ(Bottom.substr(size_t(S.Cols) - 9), "   123456");
        EXPECT_EQ(Bottom.substr(0, 12), " Alt-X Exit ");
        EXPECT_EQ(T.Row(S.Rows - 2), DesktopRow(S.Cols));
    }
}

}  // namespace
}  // namespace tui
