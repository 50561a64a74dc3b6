// List viewer: keys in one and three columns, mouse, look, the empty list and the scroll bar
// kept in step both ways.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/list_viewer.h>
#include <picklist/framework/dialogs/static_text.h>
#include <picklist/framework/program/desktop.h>
#include <picklist/testkit/test_app.h>

#include "tests/framework/control_test_support.h"

namespace tui {
namespace {

using test::TBroadcastSpy;

// Items are "I<n>"; counts the texts it is asked for.
class TNumberList : public TListViewer {
public:
    using TListViewer::TListViewer;
    // MaxLen is ignored, so an item's text depends on its number alone. The counter lets a test
    // see how many items one redraw asks for.
    std::string GetText(int Item, int /*MaxLen*/) override {
        ++TextCalls;
        return "I" + std::to_string(Item);
    }
    int TextCalls = 0;
};

// A dialog at the top left of the desktop holding a 5-row list (33 cells wide, so three
// columns are 12, 12 and 9 cells) with a vertical scroll bar at its right.
struct TListFixture {
    // The bar is made before the list because the list's constructor takes it. The list is
    // inserted last and so holds the dialog's focus when a test starts, which the colour tests
    // rely on. SetRange runs before the dialog reaches the desktop, so the first picture already
    // has its items.
    TListFixture(int NumCols, int Range) {
        D = new TDialog(TRect(0, 0, 40, 10), "List");
        Bar = new TScrollBar(TRect(34, 1, 35, 6));
        D->Insert(Bar);
        Spy = new TBroadcastSpy;
        D->Insert(Spy);
        List = new TNumberList(TRect(1, 1, 34, 6), NumCols, nullptr, Bar);
        List->SetRange(Range);
        D->Insert(List);
        Desktop->Insert(D);
    }
    // The list's row Y as on screen.
    std::string Row(int Y) { return T.Text(ScreenAt(0, Y).Y, ScreenAt(0, Y).X, 33); }
    // One letter per cell of row Y. The tests below expect 'l' for a plain item, 'f' for the
    // focused one, 'S' for the focused one of a list without the focus and '|' for a divider.
    std::string Attrs(int Y) { return T.Attrs(ScreenAt(0, Y).Y).substr(ScreenAt(0, Y).X, 33); }
    // Tests give positions relative to the list; this turns them into screen positions, so no test
    // depends on where the dialog stands.
    TPoint ScreenAt(int X, int Y) const { return List->MakeGlobal({X, Y}); }
    // Hands the key straight to the list, past the event queue and the dialog. True means that the
    // list used the key, since a handled event is cleared to evNothing.
    bool Key(uint16_t KeyCode) {
        TEvent E = TEvent::Key(KeyCode);
        List->HandleEvent(E);
        return E.What == evNothing;
    }
    // Unlike Key, a click goes through the application's input, so it takes the whole path from
    // the screen to the list. Nothing happens until Pump works it off.
    void Click(int X, int Y) {
        T.Click(ScreenAt(X, Y).X, ScreenAt(X, Y).Y);
        T.Pump();
    }

    // T must stay the first member: the constructor body needs the desktop, which exists once the
    // application does. The pointers below own nothing; the fixture never deletes the views it
    // inserted.
    test::TTestApp<test::THoldApp> T;
    PDialog D;
    PScrollBar Bar;
    TBroadcastSpy* Spy;
    TNumberList* List;
};

// Focus Start, press Key, then expect Focused and TopItem.
struct TKeyCase {
    int Start;
    uint16_t Key;
    int Focused;
    int TopItem;
};

// Runs each case and checks that the bar's value equals the focused item afterwards. The key must
// count as used even where the focus can't move, as with Up on item 0.
void RunKeyCases(int NumCols, int Range, const std::vector<TKeyCase>& Cases) {
    for (const TKeyCase& C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << NumCols << " columns, from " << C.Start << " key " << std::hex << C.Key);
        // A new list for each case starts with TopItem 0, so the top item before the key comes
        // from focusing Start alone. Focusing 10 in one column of 5 rows, for example, first
        // scrolls the top to 6.
        TListFixture F(NumCols, Range);
        F.List->FocusItemNum(C.Start);
        EXPECT_TRUE(F.Key(C.Key));
        EXPECT_EQ(F.List->Focused, C.Focused);
        EXPECT_EQ(F.List->TopItem, C.TopItem);
        EXPECT_EQ(F.Bar->Value, C.Focused);
    }
}

TEST(ListViewerKeys, OneColumn) {
    // The list scrolls just far enough to show the focus: item 5 in 5 rows needs top 5 - 4 = 1.
    // Home and End stay on the visible page, so from 7 (top 3) they go to 3 and 3 + 4 = 7.
    // Ctrl-PgUp and Ctrl-PgDn go to the ends of the list.
    RunKeyCases(1, 20,
                {
                    {0, kbDown, 1, 0},
                    {0, kbUp, 0, 0},
                    {4, kbDown, 5, 1},
                    {5, kbUp, 4, 1},  // TopItem 1 after focusing 5 from the top
                    {19, kbDown, 19, 15},
                    {0, kbPgDn, 5, 1},
                    {10, kbPgUp, 5, 5},
                    {2, kbPgUp, 0, 0},
                    {18, kbPgDn, 19, 15},
                    {2, kbHome, 0, 0},
                    {2, kbEnd, 4, 0},
                    {7, kbHome, 3, 3},
                    {7, kbEnd, 7, 3},
                    {0, kbCtrlPgDn, 19, 15},
                    {19, kbCtrlPgUp, 0, 0},
                });
}

TEST(ListViewerKeys, ThreeColumns) {
    // A page is 3 * 5 = 15 items, and the top item moves by whole columns, so it stays a multiple
    // of 5. Right from 12 gives 17, whose column starts at 15; as the last of three columns this
    // puts the top at 15 - 10 = 5. Right from 32 would give 37 and is held at the last item, 36.
    RunKeyCases(3, 37,
                {
                    {0, kbDown, 1, 0},
                    {4, kbDown, 5, 0},  // down the column into the next one
                    {0, kbRight, 5, 0},
                    {7, kbLeft, 2, 0},
                    {2, kbLeft, 0, 0},
                    {12, kbRight, 17, 5},  // a whole column scrolls in
                    {5, kbLeft, 0, 0},
                    {32, kbRight, 36, 25},
                    {0, kbPgDn, 15, 5},
                    {20, kbPgUp, 5, 5},
                    {3, kbHome, 0, 0},
                    {3, kbEnd, 14, 0},
                    {30, kbEnd, 34, 20},
                    {36, kbEnd, 36, 25},  // the page's last cell lies past the last item
                    {36, kbHome, 25, 25},
                    {0, kbCtrlPgDn, 36, 25},
                    {36, kbCtrlPgUp, 0, 0},
                });
}

// With one column there is no neighbour for Left and Right, and with no items there is nothing to
// move to or select. The list must then leave the event uncleared, so that another view can still
// use the key.
TEST(ListViewerKeys, LeftAndRightPassInOneColumnAndEveryItemKeyPassesWhenEmpty) {
    struct TCase {
        int Range;
        uint16_t Key;
    } Cases[] = {
        {20, kbLeft}, {20, kbRight}, {0, kbDown},     {0, kbUp},
        {0, kbPgDn},  {0, kbEnd},    {0, kbCtrlPgDn}, {0, kbSpace},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Range << " items, key " << std::hex << C.Key);
        TListFixture F(1, C.Range);
        EXPECT_FALSE(F.Key(C.Key));
        EXPECT_EQ(F.List->Focused, 0);
        EXPECT_EQ(F.Spy->Count(cmListItemSelected, F.List), 0);
    }
}

// Shrinking the range pulls the focus back to the last item: 15 becomes 9 when 10 items are left.
// The bar's maximum is the last index, and for an empty list it is 0 and not -1. Focusing item 3
// of an empty list leaves the focus at 0.
TEST(ListViewerRange, FocusStaysWithinTheItems) {
    TListFixture F(1, 20);
    F.List->FocusItemNum(15);
    F.List->SetRange(10);
    EXPECT_EQ(F.List->Focused, 9);
    EXPECT_EQ(F.Bar->Max, 9);
    F.List->SetRange(0);
    EXPECT_EQ(F.List->Focused, 0);
    EXPECT_EQ(F.List->TopItem, 0);
    EXPECT_EQ(F.Bar->Max, 0);
    F.List->FocusItemNum(3);
    EXPECT_EQ(F.List->Focused, 0);
}

TEST(ListViewerSelect, SpaceAndDoubleClickBroadcastTheSelection) {
    TListFixture F(3, 20);
    EXPECT_TRUE(F.Key(kbSpace));
    EXPECT_EQ(F.Spy->Count(cmListItemSelected, F.List), 1);
    // Columns 0 and 1 are 12 cells wide, so x 14 lies in column 1, and 1 * 5 + 2 = 7.
    F.Click(14, 2);  // column 1, row 2: item 7
    EXPECT_EQ(F.List->Focused, 7);
    EXPECT_EQ(F.Spy->Count(cmListItemSelected, F.List), 1) << "a single click only focuses";
    F.Click(14, 2);  // the second click at the same place at once: a double click
    EXPECT_EQ(F.Spy->Count(cmListItemSelected, F.List), 2);
}

// The item is column * 5 + row. Cell 11 is the first column's divider and still belongs to that
// column, so (11, 4) gives item 4, while cell 12 starts the next column with item 5. (25, 4) would
// be item 14, one past the end of 14 items, and gives 13.
TEST(ListViewerMouse, ClicksFocusTheItemUnderTheMouse) {
    struct TCase {
        int X, Y;
        int Focused;
    } Cases[] = {
        {0, 0, 0},   {10, 3, 3},  {11, 4, 4},  {12, 0, 5},
        {30, 1, 11}, {32, 2, 12}, {25, 4, 13},  // past the last item: the last one
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "at " << C.X << "," << C.Y);
        TListFixture F(3, 14);
        // Item 2 is not the expected result of any case, so each click has to move the focus to
        // pass.
        F.List->FocusItemNum(2);
        F.Click(C.X, C.Y);
        EXPECT_EQ(F.List->Focused, C.Focused);
    }
}

// Rows 0 to 4 belong to the list, so y 5 and 6 are below it and y -1 is above. Outside the list
// the focus moves with the auto-repeats of the held button, one item each, which is why no holding
// time means no step. Five seconds above the list are more than enough to reach item 0, where the
// focus stays.
TEST(ListViewerMouse, DraggingFollowsTheMouseAndScrollsBeyondTheEdges) {
    struct TCase {
        TPoint From, To;
        uint64_t HoldMs;
        int Focused;
    } Cases[] = {
        {{1, 0}, {1, 3}, 0, 3},
        {{1, 4}, {1, 5}, 0, 4},  // below the list without repeat: stays
        {{1, 4}, {1, 6}, 1000, 4 + test::AutoRepeats(1000)},
        {{1, 2}, {1, -1}, 5000, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.From << " to " << C.To);
        TListFixture F(1, 40);
        F.T.App->Hold(F.ScreenAt(C.From.X, C.From.Y), F.ScreenAt(C.To.X, C.To.Y), C.HoldMs);
        F.T.Pump();
        EXPECT_EQ(F.List->Focused, C.Focused);
        // Dragging moves the focus and must never count as a selection.
        EXPECT_EQ(F.Spy->Count(cmListItemSelected, F.List), 0);
    }
}

// One turn moves the focus by 3 items in one column and by a column of 5 items in three. The ends
// hold it: 1 - 3 becomes 0 and 38 + 5 becomes 39.
TEST(ListViewerMouse, TheWheelScrollsTheFocus) {
    struct TCase {
        int NumCols;
        int Start;
        TMouseRecord::Action Turn;
        int Focused;
    } Cases[] = {
        {1, 10, TMouseRecord::WheelDown, 13},
        {1, 10, TMouseRecord::WheelUp, 7},
        {1, 1, TMouseRecord::WheelUp, 0},
        {3, 10, TMouseRecord::WheelDown, 15},  // a column at a time
        {3, 38, TMouseRecord::WheelDown, 39},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.NumCols << " columns from " << C.Start);
        TListFixture F(C.NumCols, 40);
        F.List->FocusItemNum(C.Start);
        // The mouse must be over the list for the wheel to reach it, but the item under it has no
        // say: the result is counted from the item that had the focus.
        TPoint P = F.ScreenAt(2, 2);
        F.T.Driver.PushMouse(C.Turn, P.X, P.Y, 0);
        F.T.Pump();
        EXPECT_EQ(F.List->Focused, C.Focused);
    }
}

// Seven items fill the first column and two rows of the second. Dividers are drawn on all rows and
// before the empty third column too. The first two columns have 11 cells and a divider, the last
// has 9 cells and none: 12 + 12 + 9 = 33.
TEST(ListViewerLook, ColumnsDividersAndColours) {
    TListFixture F(3, 7);
    const std::string D = "│";
    EXPECT_EQ(F.Row(0), " I0        " + D + " I5        " + D + "         ");
    EXPECT_EQ(F.Row(1), " I1        " + D + " I6        " + D + "         ");
    EXPECT_EQ(F.Row(4), " I4        " + D + "           " + D + "         ");
    const std::string Normal(11, 'l'), Focus(11, 'f'), Selected(11, 'S');
    EXPECT_EQ(F.Attrs(0), Focus + "|" + Normal + "|" + std::string(9, 'l'));
    EXPECT_EQ(F.Attrs(4), Normal + "|" + Normal + "|" + std::string(9, 'l'));
    F.T.App->Flush();
    // Cell 0 is the blank margin, so the text and the cursor start at cell 1.
    EXPECT_EQ(F.T.Driver.CursorX(), F.ScreenAt(1, 0).X) << "on the first cell of the text";
    EXPECT_TRUE(F.T.Driver.CursorVisible());

    // Item 6 is column 1, row 1. That column starts at cell 12, and behind its margin the cursor
    // stands at cell 13.
    F.List->FocusItemNum(6);
    EXPECT_EQ(F.Attrs(0), Normal + "|" + Normal + "|" + std::string(9, 'l'));
    EXPECT_EQ(F.Attrs(1), Normal + "|" + Focus + "|" + std::string(9, 'l'));
    EXPECT_EQ(F.T.Driver.CursorX(), F.ScreenAt(13, 1).X);
    EXPECT_EQ(F.T.Driver.CursorY(), F.ScreenAt(13, 1).Y);

    F.D->Insert(new TListViewer(TRect(1, 7, 34, 8), 1, nullptr, nullptr));  // takes the focus
    EXPECT_EQ(F.Attrs(1), Normal + "|" + Selected + "|" + std::string(9, 'l'))
        << "the focused item of an unfocused list shows as selected";
}

// The placeholder keeps the plain colour although the list has the focus, because there is no
// focused item to mark. With items, the focus colour covers the full 33 cells and not just the
// text.
TEST(ListViewerLook, OneColumnHasNoDividerAndAnEmptyListSaysSo) {
    TListFixture F(1, 0);
    EXPECT_EQ(F.Row(0), " <empty>" + std::string(25, ' '));
    EXPECT_EQ(F.Attrs(0), std::string(33, 'l'));
    F.List->SetRange(2);
    F.List->DrawView();
    EXPECT_EQ(F.Row(1), " I1" + std::string(30, ' '));
    EXPECT_EQ(F.Attrs(0), std::string(33, 'f'));
}

TEST(ListViewerLook, OnlyTheVisibleItemsAreAskedForTheirText) {
    TListFixture F(3, 10000000);
    // Drops the calls made while the fixture was set up, so that the count covers the jump alone.
    F.List->TextCalls = 0;
    F.List->FocusItemNum(5000000);
    // Three columns of five rows show 15 items, which is the most that one redraw may ask for,
    // however long the list is. Item 5000000 starts the last column, so the top item is 5000000 -
    // 10 = 4999990.
    EXPECT_LE(F.List->TextCalls, 15);
    EXPECT_EQ(F.Row(0).substr(0, 9), " I4999990");
}

// The bar counts items: its value is the focused item, its maximum the last index and its page
// step one page of 5 rows.
TEST(ListViewerScrollBar, KeysMoveTheBarAndTheBarMovesTheFocus) {
    TListFixture F(1, 40);
    EXPECT_EQ(F.Bar->Max, 39);
    EXPECT_EQ(F.Bar->PgStep, 5);
    F.Key(kbCtrlPgDn);
    EXPECT_EQ(F.Bar->Value, 39);
    F.Key(kbUp);
    EXPECT_EQ(F.Bar->Value, 38);

    auto BarAt = [&](int Y) { return F.Bar->MakeGlobal({0, Y}); };
    F.T.Click(BarAt(0).X, BarAt(0).Y);  // the up arrow
    F.T.Pump();
    EXPECT_EQ(F.List->Focused, 37);
    // The thumb's row depends on the bar's value, so it is asked for after the click has moved it.
    // Row 0 is the arrow, so row 1 is the highest place for the thumb and stands for value 0.
    F.T.App->Hold(BarAt(F.Bar->ThumbPos()), BarAt(1), 0);  // the thumb to the top
    F.T.Pump();
    EXPECT_EQ(F.List->Focused, 0);
    EXPECT_EQ(F.List->TopItem, 0);
    EXPECT_EQ(F.Row(0).substr(0, 3), " I0");
}

// Shows fixed texts, whole whatever MaxLen asks: the viewer cuts them itself.
class TTextList : public TListViewer {
public:
    // ATexts has been moved from when the body runs, so the count is taken from Texts. Setting the
    // range to that count keeps GetText's unchecked index inside the vector.
    TTextList(const TRect& Bounds, PScrollBar AHScrollBar, std::vector<std::string> ATexts)
        : TListViewer(Bounds, 2, AHScrollBar, nullptr), Texts(std::move(ATexts)) {
        SetRange(int(Texts.size()));
    }
    std::string GetText(int Item, int /*MaxLen*/) override { return Texts[size_t(Item)]; }
    std::vector<std::string> Texts;
};

// A one-row, two-column list at the right edge of a 40-column screen: columns of 9 cells (a
// margin, 7 text columns, the divider at 8) and 7 (a margin and 6 text columns, the last one
// on the screen's last column), scrolled by a horizontal bar.
struct TWideFixture {
    // The bar gets its range up to 20 before it gets a value, so that Indent fits. The value is
    // set last, when the list is already in place and can follow the bar's change.
    TWideFixture(std::vector<std::string> Texts, int Indent) {
        Bar = new TScrollBar(TRect(24, 2, 40, 3));
        Bar->SetParams(0, 0, 20, 1, 1);
        Desktop->Insert(Bar);
        List = new TTextList(TRect(24, 0, 40, 1), Bar, std::move(Texts));
        Desktop->Insert(List);
        Bar->SetValue(Indent);
    }
    TPoint At(int X) const { return List->MakeGlobal({X, 0}); }
    std::string Row() { return T.Text(At(0).Y, At(0).X, 16); }
    // Reads the cell from the driver, that is from the finished screen, so pending output has to
    // be flushed first.
    TScreenCell Cell(int X) {
        T.App->Flush();
        return T.Driver.At(At(X).X, At(X).Y);
    }

    // The list covers columns 24 to 39, so on a screen of 40 columns its last cell is also the
    // screen's last.
    test::TTestApp<> T{40, 6};
    PScrollBar Bar;
    TTextList* List;
};

// A wide character needs two cells and is drawn whole or not at all. Of "日本語です" the first three
// take cells 1 to 6; で would need 7 and 8, but 8 is the divider, so 7 stays blank. With an indent
// of 1, half of 日 is scrolled off, so its other half at cell 1 is blank and 本 follows at 2.
TEST(ListViewerWide, WideCharactersCutAtAColumnEdgeShowAsBlanksAndTheDividerStays) {
    const struct {
        const char* Name;
        const char* Left;
        const char* Right;
        int Indent;
        const char* Row;  // 16 cells
    } Cases[] = {
        {"fits", "a日本語", "Отчёт", 0, " a日本語│ Отчёт "},
        {"cut at the divider", "日本語です", "", 0, " 日本語 │       "},
        {"cut at the screen's last column", "", "a日本語", 0, "        │ a日本 "},
        {"cut by the scrolled-off columns", "日本語です", "Отчёт", 1, "  本語で│ тчёт  "},
        {"scrolled past a whole one", "日本語です", "", 2, " 本語で │       "},
        {"an accent stays on its letter", "e\xCC\x81日本語です", "", 0, " e\xCC\x81日本語│       "},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // With one row and two columns, the first text is the left column and the second the right
        // one.
        TWideFixture F({C.Left, C.Right}, C.Indent);
        EXPECT_EQ(F.Row(), C.Row);
        EXPECT_EQ(F.Cell(8).Text(), "│");
        EXPECT_FALSE(F.Cell(15).IsWide()) << "no half character on the last column";
    }
}

TEST(ListViewerWide, AWideCharacterCutByAViewInFrontShowsAsABlank) {
    // " 日本語です" puts 本 on cells 3 and 4; a one-cell view in front covers one half of it.
    for (int Front : {3, 4}) {
        SCOPED_TRACE(Front);
        TWideFixture F({"日本語です", ""}, 0);
        Desktop->Insert(new TStaticText(TRect(24 + Front, 0, 25 + Front, 1), "#"));
        F.List->DrawView();
        // The cell with the uncovered half of 本. It must turn blank, while the view in front and
        // the characters on both sides stay as they are.
        const int Other = Front == 3 ? 4 : 3;
        EXPECT_EQ(F.Cell(Front).Text(), "#");
        EXPECT_EQ(F.Cell(Other).Text(), " ");
        EXPECT_EQ(F.Row(), Front == 3 ? " 日# 語 │       " : " 日 #語 │       ");
    }
}

// One click on the bar does two things: it makes the list the current view and moves its focus by
// one item.
TEST(ListViewerScrollBar, ClickingTheBarSelectsTheList) {
    TListFixture F(1, 40);
    auto* Other = new TListViewer(TRect(1, 7, 34, 8), 1, nullptr, nullptr);
    F.D->Insert(Other);
    // Without this check the test could pass with the list being current from the start.
    ASSERT_EQ(F.D->Current, Other);
    // Row 4 is the last of the bar's five cells and holds the down arrow.
    TPoint Down = F.Bar->MakeGlobal({0, 4});
    F.T.Click(Down.X, Down.Y);
    F.T.Pump();
    EXPECT_EQ(F.D->Current, F.List);
    EXPECT_EQ(F.List->Focused, 1);
}

}  // namespace
}  // namespace tui
