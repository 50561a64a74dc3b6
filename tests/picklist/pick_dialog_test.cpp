// TPickDialog: the layout of headers, buttons, footer, scroll bar and list; the data record;
// closing and edit commands in modal runs on a headless screen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/static_text.h>
#include <picklist/framework/views/frame.h>
#include <picklist/picklist/pick_commands.h>
#include <picklist/picklist/pick_dialog.h>
#include <picklist/testkit/test_app.h>

namespace tui {
namespace {

using test::TTestApp;

using TLayout = std::vector<std::string>;

// The number of double lines that Text is made of, or 0 when it holds anything else.
size_t DoubleLines(std::string_view Text) {
    // "═" takes three bytes in UTF-8, so N counts characters and not bytes: nine bytes of it give
    // 3.
    constexpr std::string_view Line = "═";
    size_t N = 0;
    // substr stops at the end of the view, so a remainder shorter than one character compares
    // unequal and ends the loop without reading past it.
    for (; Text.substr(0, Line.size()) == Line; Text.remove_prefix(Line.size())) ++N;
    // What is left over decides the result: "══x" leaves "x" and gives 0, as does an empty Text,
    // so Describe shows both as ordinary text.
    return Text.empty() ? N : 0;
}

// One line per subview, back to front: its kind, bounds and what it shows. A static text of
// double lines shows as "line" with its character count.
std::string Describe(PView V) {
    std::ostringstream Os;
    // The frame is described without its bounds, so the expected layouts say only where it stands
    // in the order.
    if (dynamic_cast<PFrame>(V)) return "frame";
    if (auto* S = dynamic_cast<PStaticText>(V)) {
        const size_t Line = DoubleLines(S->Text);
        Os << (Line ? "line " : "text ") << V->GetBounds() << ' ';
        if (Line)
            Os << 'x' << Line;
        else
            Os << S->Text;
    } else if (auto* B = dynamic_cast<PButton>(V)) {
        // The title is written with its tildes, which mark the hot key, and the command as a bare
        // number, so the expected strings pin both.
        Os << "button " << V->GetBounds() << ' ' << B->Title << ' ' << B->Command
           << (B->Flags & bfDefault ? " default" : "");
    } else if (auto* L = dynamic_cast<PPickListBox>(V)) {
        Os << "list " << V->GetBounds() << " cols " << L->NumCols;
    } else if (auto* Bar = dynamic_cast<PScrollBar>(V)) {
        Os << (Bar->Vertical() ? "vbar " : "hbar ") << V->GetBounds();
    } else {
        // A view of a kind not tested for above still gets a line of its own, so an extra subview
        // makes a comparison of layouts fail instead of going unnoticed.
        Os << "other " << V->GetBounds();
    }
    return Os.str();
}

TLayout LayoutOf(const TPickDialog& D) {
    // The order of the lines is part of what the tests compare: the list box is expected last,
    // directly after its scroll bar, and several tests find the two by that position.
    TLayout L;
    for (PView V : D.SubViews()) L.push_back(Describe(V));
    return L;
}

// The lines of Layout that begin with Prefix.
TLayout Only(const TLayout& Layout, const std::string& Prefix) {
    TLayout L;
    for (const auto& S : Layout) {
        // rfind with position 0 can match only at the start of S, so this is a prefix test that
        // does not search the rest of the line.
        if (S.rfind(Prefix, 0) == 0) L.push_back(S);
    }
    return L;
}

// Header comes before Footer here, but the constructor takes Footer first. The bounds start at (0,
// 0), so W and H are also the right and bottom edges in the expected strings.
std::unique_ptr<TPickDialog> Make(int W, int H, std::string_view Header, std::string_view Footer,
                                  uint16_t Cols, uint16_t Buttons) {
    return std::make_unique<TPickDialog>(TRect(0, 0, W, H), "Pick", Footer, Header, Cols, Buttons);
}

// The items get a text and no value. The collection is returned as a bare pointer, and the tests
// hand it on to a dialog through SetData or SetList and never delete it themselves.
PCollection NewItems(std::initializer_list<const char*> Texts) {
    auto* List = new TPickCollection(10, 10);
    for (const char* Text : Texts) List->Insert(NewPickItem(Text));
    return List;
}

// Views need an application (palettes, the screen) even when not run.
class PickDialogTest : public ::testing::Test {
protected:
    TTestApp<> T;
};

// The three header columns are 70 / 3 = 23 apart, starting at 1, 24 and 47, with one blank cell
// between them. The buttons stand on rows 17 and 18, ten cells wide, the edit buttons 14 apart.
// The header and its line take rows 1 and 2, the footer and its line rows 16 and 15, which leaves
// the list the twelve rows 3 to 14.
TEST_F(PickDialogTest, WorkedExampleLayout) {
    auto D = Make(70, 20, "Name", "Foot", 3, 6);
    const TLayout Expected = {
        "frame",
        "text (1,1,23,2) Name",
        "text (24,1,46,2) Name",
        "text (47,1,69,2) Name",
        "line (1,2,69,3) x69",
        "button (2,17,12,19) ~S~elect 1000 default",
        "button (15,17,25,19) ~D~elete 998",
        "button (29,17,39,19) ~A~dd 999",
        "button (43,17,53,19) ~R~estore 997",
        "button (58,17,68,19) Cancel 11",
        "line (1,15,69,16) x69",
        "text (1,16,69,17) Foot",
        "hbar (2,19,68,20)",
        "list (1,3,69,15) cols 3",
    };
    EXPECT_EQ(LayoutOf(*D), Expected);
    EXPECT_EQ(D->ListBox, D->SubViews().back());
    // The bar that the list box scrolls with must be the very view inserted just before it, not
    // merely one with the same bounds.
    EXPECT_EQ(D->ListBox->VScrollBar, D->SubViews()[D->SubViews().size() - 2]);
    EXPECT_EQ(D->Current, D->ListBox);
    EXPECT_TRUE(D->SubViews()[D->SubViews().size() - 2]->Options & ofPostProcess);
}

// Both widths give columns 20 apart, since 60 / 3 and 62 / 3 are both 20. At width 60 the third
// would run from 41 to 60 and is cut at the interior's edge, 59; at width 62 the edge is 61, so it
// keeps its full 19 cells.
TEST_F(PickDialogTest, HeaderColumnsEndAtTheInteriorEdge) {
    struct TCase {
        int W;
        TLayout Headers;
    } const Cases[] = {
        {60, {"text (1,1,20,2) H", "text (21,1,40,2) H", "text (41,1,59,2) H"}},
        {62, {"text (1,1,20,2) H", "text (21,1,40,2) H", "text (41,1,60,2) H"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.W);
        auto D = Make(C.W, 12, "H", "", 3, 0);
        TLayout L = LayoutOf(*D);
        EXPECT_EQ(Only(L, "text"), C.Headers);
        // The line's text is one character longer than its view: at width 60 the view covers the
        // 58 cells from 1 to 58 and the text holds 59.
        EXPECT_EQ(Only(L, "line"), TLayout{"line (1,2," + std::to_string(C.W - 1) + ",3) x" +
                                           std::to_string(C.W - 1)});
    }
}

TEST_F(PickDialogTest, HeaderTextsAreCutToTheirColumnsByWidth) {
    // Three header columns of 7 cells: each shows the three characters that fit, and a blank.
    auto D = Make(26, 8, "名前とサイズ", "", 3, 0);
    Desktop->Insert(D.get());
    // Screen row 2 is the dialog's row 1, where the headers are. Three of these characters take 6
    // of the 7 cells and a fourth would need 8, so each column shows one blank, followed by the
    // blank cell between columns.
    EXPECT_EQ(T.Text(2, 0, 26), "║名前と  名前と  名前と  ║");
    Desktop->Remove(D.get());
}

TEST_F(PickDialogTest, ButtonsAndReservedRows) {
    // Select and Cancel keep these places whatever the button bits and the footer are, so the
    // table lists just what stands between them.
    const std::string Select = "button (2,17,12,19) ~S~elect 1000 default";
    const std::string Cancel = "button (58,17,68,19) Cancel 11";
    struct TCase {
        // Bit 1 adds no button, because Delete is already there with 0; what it changes is that
        // the button row is reserved. Bit 2 adds Add and bit 4 adds Restore.
        uint16_t Buttons;
        const char* Footer;
        TLayout EditButtons;
        // Reserving the button row moves the list's bottom edge from 19 to 16. A footer takes one
        // more row from the list in either case: 19 becomes 18, and 16 becomes 15.
        TLayout ListAndFooter;
        // False where the row is not reserved: the list then reaches over row 17 and hides the
        // Select button, which is still in the dialog.
        bool SelectShown;
    } const Cases[] = {
        {0, "", {"button (29,17,39,19) ~D~elete 998"}, {"list (1,1,69,19) cols 1"}, false},
        {1, "", {"button (29,17,39,19) ~D~elete 998"}, {"list (1,1,69,16) cols 1"}, true},
        {2,
         "",
         {"button (22,17,32,19) ~D~elete 998", "button (36,17,46,19) ~A~dd 999"},
         {"list (1,1,69,16) cols 1"},
         true},
        {4,
         "",
         {"button (22,17,32,19) ~D~elete 998", "button (36,17,46,19) ~R~estore 997"},
         {"list (1,1,69,16) cols 1"},
         true},
        {6,
         "",
         {"button (15,17,25,19) ~D~elete 998", "button (29,17,39,19) ~A~dd 999",
          "button (43,17,53,19) ~R~estore 997"},
         {"list (1,1,69,16) cols 1"},
         true},
        {7,
         "",
         {"button (15,17,25,19) ~D~elete 998", "button (29,17,39,19) ~A~dd 999",
          "button (43,17,53,19) ~R~estore 997"},
         {"list (1,1,69,16) cols 1"},
         true},
        // Other bits make no button but still reserve the row.
        {8, "", {"button (29,17,39,19) ~D~elete 998"}, {"list (1,1,69,16) cols 1"}, true},
        // pbNoDelete leaves Delete out, reserves the row alone, and the others centre.
        {pbNoDelete, "", {}, {"list (1,1,69,16) cols 1"}, true},
        {pbNoDelete | pbAdd,
         "",
         {"button (29,17,39,19) ~A~dd 999"},
         {"list (1,1,69,16) cols 1"},
         true},
        {pbNoDelete | pbAdd | pbRestore,
         "",
         {"button (22,17,32,19) ~A~dd 999", "button (36,17,46,19) ~R~estore 997"},
         {"list (1,1,69,16) cols 1"},
         true},
        // Footer separator and text on the last interior row and on the bottom edge.
        {0,
         "Foot",
         {"button (29,17,39,19) ~D~elete 998"},
         {"line (1,18,69,19) x69", "text (1,19,69,20) Foot", "list (1,1,69,18) cols 1"},
         false},
        {1,
         "Foot",
         {"button (29,17,39,19) ~D~elete 998"},
         {"line (1,15,69,16) x69", "text (1,16,69,17) Foot", "list (1,1,69,15) cols 1"},
         true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << "AButtons " << C.Buttons << " footer '" << C.Footer << "'");
        auto D = Make(70, 20, "", C.Footer, 1, C.Buttons);
        // The layout could be read without this, but the check of the screen row below needs the
        // dialog to be drawn.
        Desktop->Insert(D.get());
        TLayout L = LayoutOf(*D);
        TLayout Buttons = C.EditButtons;
        // The subviews come in the order Select, edit buttons, Cancel, and Only keeps that order,
        // so the two fixed buttons go to the ends of the expected list.
        Buttons.insert(Buttons.begin(), Select);
        Buttons.push_back(Cancel);
        EXPECT_EQ(Only(L, "button"), Buttons);
        // Collected as separators, then texts, then the list box, which is the last subview; the
        // table's rows are written in the same order.
        TLayout Rest = Only(L, "line");
        for (const auto& S : Only(L, "text")) Rest.push_back(S);
        Rest.push_back(L.back());
        EXPECT_EQ(Rest, C.ListAndFooter);
        // The scroll bar keeps the whole height of the right edge, rows 1 to 18, even where the
        // list is shorter.
        EXPECT_EQ(Only(L, "vbar"), TLayout{"vbar (69,1,70,19)"});

        // The dialog's top-left corner is at the desktop's, one row below the screen's top.
        bool Shown = T.Row(1 + 17).find("Select") != std::string::npos;
        EXPECT_EQ(Shown, C.SelectShown);
    }
}

TEST_F(PickDialogTest, NarrowDialogPutsEditButtonsOutOfSight) {
    auto D = Make(10, 8, "", "", 1, 0);
    Desktop->Insert(D.get());
    // The button is still made, ten cells wide as usual, but its left edge is at 32767, far to the
    // right of the screen. Its row follows the usual rule of three above the bottom: 8 - 3 = 5.
    EXPECT_EQ(Only(LayoutOf(*D), "button (32767,"),
              TLayout{"button (32767,5,32777,7) ~D~elete 998"});
    // Screen rows 1 to 8 are the dialog's rows 0 to 7, so its whole height is searched.
    for (int Y = 1; Y < 9; ++Y) EXPECT_EQ(T.Row(Y).find("Delete"), std::string::npos) << Y;
}

// The dialogs are made one after another in this order on purpose of the check: one column after
// three must give a vertical bar again, so nothing may carry over from the dialog before. Zero
// columns count as one.
TEST_F(PickDialogTest, ScrollBarFollowsEachDialogsOwnColumns) {
    struct TCase {
        uint16_t Cols;
        const char* Bar;
        int ListCols;
    } const Cases[] = {
        {3, "hbar (2,19,68,20)", 3},
        {1, "vbar (69,1,70,19)", 1},
        {1, "vbar (69,1,70,19)", 1},
        {0, "vbar (69,1,70,19)", 1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Cols);
        auto D = Make(70, 20, "", "", C.Cols, 0);
        TLayout L = LayoutOf(*D);
        // The bar is the last line but one, because the list box comes after it.
        EXPECT_EQ(L[L.size() - 2], C.Bar);
        EXPECT_EQ(D->ListBox->NumCols, C.ListCols);
    }
}

TEST_F(PickDialogTest, NoColumnsCountsAsOne) {
    EXPECT_EQ(LayoutOf(*Make(40, 12, "Head", "Foot", 0, 3)),
              LayoutOf(*Make(40, 12, "Head", "Foot", 1, 3)));
}

// Rebuild lays a dialog out as the constructor lays out one made at the new bounds, with the
// same list box, which keeps its items, focus and marks and shows the focused item.
TEST_F(PickDialogTest, RebuildLaysOutAsANewDialogWould) {
    struct TCase {
        TRect Bounds;
        const char *Header, *Footer;
        uint16_t Cols, Buttons;
        bool Filter;
    } const Cases[] = {
        {{5, 2, 75, 22}, "Name", "Foot", 3, 6, false},
        {{0, 0, 30, 9}, "", "Foot", 1, pbNoDelete, true},
        {{10, 1, 50, 12}, "Name", "", 2, 0, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(::testing::Message() << C.Bounds << " " << C.Cols);
        const TPickFilterOptions Filter{C.Filter, false};
        // The reference: a dialog made directly with the values that Rebuild is given below.
        TPickDialog Fresh(C.Bounds, "Pick", C.Footer, C.Header, C.Cols, C.Buttons, Filter);
        // Starts with other bounds, footer, column count and button bits than the cases have.
        // Filter has to be the same in both dialogs, since Rebuild takes no filter options and
        // could not bring them into line.
        TPickDialog Rebuilt(TRect(0, 0, 60, 16), "Pick", "Other", "", 1, pbAdd, Filter);
        Rebuilt.SetList(std::unique_ptr<TPickCollection>(static_cast<TPickCollection*>(
                            NewItems({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}))),
                        3, true);
        const PPickListBox ListBox = Rebuilt.ListBox;
        // The mark goes on item 3, which SetList focused, and the focus then moves to item 9. With
        // the two on different items, losing either one shows.
        ListBox->ToggleFocused();
        ListBox->FocusItem(9);
        Rebuilt.Rebuild(C.Bounds, C.Footer, C.Header, C.Cols, C.Buttons);
        EXPECT_EQ(Rebuilt.GetBounds(), C.Bounds);
        EXPECT_EQ(LayoutOf(Rebuilt), LayoutOf(Fresh));
        // The same object, not an equal one: pointers to the list box that were taken before
        // Rebuild stay valid after it.
        EXPECT_EQ(Rebuilt.ListBox, ListBox);
        EXPECT_EQ(Rebuilt.Current, ListBox);
        EXPECT_EQ(ListBox->Focused, 9);
        EXPECT_GE(ListBox->Focused, ListBox->TopItem);
        // The view shows rows times columns items, starting at TopItem. In the second case the
        // dialog is 9 rows high with one column, so ten items cannot all show and TopItem must
        // have moved for item 9 to be in view.
        EXPECT_LT(ListBox->Focused, ListBox->TopItem + ListBox->Size.Y * ListBox->NumCols);
        EXPECT_TRUE(static_cast<PPickItem>(ListBox->List->At(3))->Selected);
        EXPECT_EQ(ListBox->MarkedCount(), 1);
    }
}

// N copies of S.
std::string Repeat(std::string_view S, int N) {
    std::string R;
    for (int I = 0; I < N; ++I) R += S;
    return R;
}

// The limit is in screen columns, not bytes or code points. "a" and 40 wide characters take 81
// columns; dropping the last leaves 79, as half a character cannot be kept. An "e" with a
// combining accent is three bytes but one column, so 80 pairs stay.
TEST_F(PickDialogTest, StringsAreCutTo80Characters) {
    const struct {
        std::string Long;
        std::string Cut;  // 80 columns at most, between characters
    } Cases[] = {
        {std::string(80, 'a') + "bcdef", std::string(80, 'a')},
        {Repeat("Ж", 81), Repeat("Ж", 80)},
        {Repeat("日", 41), Repeat("日", 40)},
        {"a" + Repeat("日", 40), "a" + Repeat("日", 39)},
        {Repeat("e\xCC\x81", 81), Repeat("e\xCC\x81", 80)},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Cut);
        // At 120 columns the header and footer views are 118 cells wide, so it is the limit on the
        // string that cuts the texts and not the room for them.
        auto D = std::make_unique<TPickDialog>(TRect(0, 0, 120, 20), C.Long, C.Long, C.Long, 1, 0);
        EXPECT_EQ(D->Title, C.Cut);
        EXPECT_EQ(Only(LayoutOf(*D), "text"),
                  (TLayout{"text (1,1,119,2) " + C.Cut, "text (1,19,119,20) " + C.Cut}));
    }
}

TEST_F(PickDialogTest, DataRecordIsTheListBoxRecordAlone) {
    auto D = Make(70, 20, "Head", "Foot", 3, 7);
    EXPECT_EQ(D->DataSize(), sizeof(TPickListRec));
    for (PView V : D->SubViews()) {
        if (V != D->ListBox) {
            // Together with the total size above, this shows that the whole record belongs to the
            // list box; a caller can pass a plain TPickListRec without padding for the other
            // views.
            EXPECT_EQ(V->DataSize(), 0u) << Describe(V);
        }
    }

    PCollection List = NewItems({"a", "b", "c"});
    // Selection is 2 and MultiSelect 1, both different from the zeros of Out, so a GetData that
    // wrote nothing would be noticed.
    TPickListRec In{List, 2, 1, nullptr};
    D->SetData(&In);
    TPickListRec Out{};
    D->GetData(&Out);
    // Copies: the packed fields must not be bound to references.
    const PCollection OutList = Out.List;
    const int32_t OutSelection = Out.Selection;
    // GetData gives back the same collection that SetData was given, not a copy of it.
    EXPECT_EQ(OutList, List);
    EXPECT_EQ(OutSelection, 2);
    EXPECT_EQ(Out.MultiSelect, 1);
    EXPECT_TRUE(D->ListBox->MultiSelect);
}

// Records the edit commands it receives, as they arrive.
class TEditingDialog : public TPickDialog {
public:
    using TPickDialog::TPickDialog;
    // Leaves the event uncleared and does not call the base class, so the test sees just what was
    // delivered.
    void EditCommand(TEvent& Event) override {
        Seen.push_back(Event.Command);
        StillThere = StillThere && Event.What == evCommand;
    }
    std::vector<uint16_t> Seen;
    // Turns false at the first event that arrives already cleared, and stays false from then on.
    bool StillThere = true;
};

// A 60 x 16 dialog at the desktop's corner with a header, a footer, two columns and the button
// row reserved: Select at x 2-11, Delete at x 24-33 and Cancel at x 48-57 on rows 13-14.
class PickDialogRunTest : public ::testing::Test {
protected:
    // Replaces the dialog of the previous case, which reset destroys, so pointers into that one
    // are invalid after a call. The typed pointer returned gives access to a descendant's own
    // members, while Dialog keeps the ownership.
    template <class TDialogType = TPickDialog>
    TDialogType* Open(bool Multi, uint16_t Buttons = 1) {
        auto* D = new TDialogType(TRect(0, 0, 60, 16), "Pick", "Foot", "Name", 2, Buttons);
        Dialog.reset(D);
        Desktop->Insert(D);
        TPickListRec Rec{NewItems({"alpha", "bravo", "charlie", "delta"}), 0, Multi, nullptr};
        D->SetData(&Rec);
        return D;
    }
    // Fallback is the key supplied once the queued input is used up. With Esc, a dialog that the
    // input left open ends with cmCancel, and the tests below read that result as "did not close".
    uint16_t Run(uint16_t Fallback = kbEsc) { return T.Exec(Dialog.get(), Fallback); }
    TPoint At(int X, int Y) const { return Dialog->MakeGlobal(TPoint{X, Y}); }
    void Click(TPoint P, uint8_t Button = mbLeftButton) { T.Click(P.X, P.Y, Button); }
    // Two clicks queued at the same place, with nothing between them, count as a double click.
    void DoubleClick(TPoint P) {
        Click(P);
        Click(P);
    }
    PPickItem Item(int I) const { return static_cast<PPickItem>(Dialog->ListBox->List->At(I)); }
    // The first list row, over the first item.
    TPoint FirstItem() const { return Dialog->ListBox->MakeGlobal(TPoint{2, 0}); }

    TTestApp<> T;
    // Declared after T so that it is destroyed first, while the application still exists.
    std::unique_ptr<TPickDialog> Dialog;
};

TEST_F(PickDialogRunTest, KeysCloseThroughTheCoveredSelectButton) {
    struct TCase {
        const char* Name;
        uint16_t Key;
        // Chosen to give the opposite result: if Esc were ignored, the fallback Enter would end
        // the run with cmOK and the case would fail.
        uint16_t Fallback;
        uint16_t Result;
    } const Cases[] = {
        {"Enter", kbEnter, kbEsc, cmOK},
        {"Alt+S", kbAltS, kbEsc, cmOK},
        {"Esc", kbEsc, kbEnter, cmCancel},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // With 0 the button row is not reserved and the list covers Select, which must still
        // answer its keys.
        Open(false, 0);
        T.Key(C.Key);
        EXPECT_EQ(Run(C.Fallback), C.Result);
    }
}

TEST_F(PickDialogRunTest, EmptyListStillClosesWithSelect) {
    Open(false, 0);
    // Takes the place of the four items that Open set. The dialog ends with cmOK all the same, so
    // that result alone does not tell a caller that there is an item to read.
    TPickListRec Rec{new TPickCollection(1, 1), 0, 0, nullptr};
    Dialog->SetData(&Rec);
    T.Key(kbEnter);
    EXPECT_EQ(Run(), cmOK);
}

// In single mode a double click accepts; in multi-select mode it marks, and a right click outside
// the list accepts instead. The spot (18, 13) lies on the button row between Select, which ends at
// x 11, and Delete, which starts at x 24.
TEST_F(PickDialogRunTest, MouseClosesOrNotBySelectMode) {
    struct TCase {
        const char* Name;
        bool Multi;
        bool Double;  // a left double click, else a right click
        int X, Y;     // dialog coordinates; -1 for the first item
        uint16_t Result;
    } const Cases[] = {
        {"single: double click on an item", false, true, -1, -1, cmOK},
        {"single: right click on a header", false, false, 3, 1, cmCancel},
        {"single: right click on the footer", false, false, 3, 12, cmCancel},
        {"single: right click on an empty spot", false, false, 18, 13, cmCancel},
        {"multi: double click on an item", true, true, -1, -1, cmCancel},
        {"multi: right click on the list", true, false, -1, -1, cmCancel},
        {"multi: right click on a header", true, false, 3, 1, cmOK},
        {"multi: right click on the footer", true, false, 3, 12, cmOK},
        {"multi: right click on an empty spot", true, false, 18, 13, cmOK},
        {"multi: right click on the frame's side", true, false, 0, 6, cmOK},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Open(C.Multi);
        // The first item's place is asked of the list box, which keeps the table free of the
        // list's own position inside the dialog.
        TPoint P = C.X < 0 ? FirstItem() : At(C.X, C.Y);
        if (C.Double) {
            DoubleClick(P);
        } else {
            Click(P, mbRightButton);
        }
        EXPECT_EQ(Run(), C.Result);
        // Only a double click in multi-select mode marks the item.
        EXPECT_EQ(bool(Item(0)->Selected), C.Multi && C.Double);
    }
}

TEST_F(PickDialogRunTest, EditButtonsDoNothingInAPlainDialog) {
    for (uint16_t Key : {kbAltD, kbAltA, kbAltR}) {
        SCOPED_TRACE(Key);
        Open(false, 7);
        // A focus other than 0 lets the check below notice a command that resets the list to its
        // first item.
        Dialog->ListBox->FocusItem(2);
        T.Key(Key);
        EXPECT_EQ(Run(), cmCancel);
        EXPECT_EQ(Dialog->ListBox->List->Count, 4);
        EXPECT_EQ(Dialog->ListBox->Focused, 2);
    }
}

TEST_F(PickDialogRunTest, DescendantReceivesEditCommandsUncleared) {
    auto* D = Open<TEditingDialog>(false, 7);
    T.Key(kbAltD);
    // With three edit buttons the middle one stands where a single one would, at x 24-33, so x 29
    // falls on Add.
    Click(At(29, 13));  // Add, by the mouse
    T.Key(kbAltR);
    EXPECT_EQ(Run(), cmCancel);
    // One entry for each command, in the order of the input: none is lost or delivered twice, and
    // none closes the dialog, which ends by the fallback Esc.
    EXPECT_EQ(D->Seen, (std::vector<uint16_t>{cmDeleteItem, cmAddItem, cmRestoreItems}));
    EXPECT_TRUE(D->StillThere);
}

// The typed results, on dialogs of their own run through RunModal; Esc once the queued keys
// are used up.
class PickDialogTypedTest : public ::testing::Test {
protected:
    // RunForValue and RunForMarked run the dialog themselves and take no fallback key, so it is
    // set on the driver beforehand.
    PickDialogTypedTest() { T.Driver.FallbackKey = kbEsc; }
    TTestApp<> T;
};

TEST_F(PickDialogTypedTest, RunForValueGivesTheFocusedValueAfterAnyEndButCancel) {
    const struct {
        const char* Name;
        std::vector<std::string> Values;
        int Focus;
        std::vector<uint16_t> Keys;
        // An empty string and nullopt are different results: the first is the value of an item
        // that was accepted, the second means that nothing was taken.
        std::optional<std::string> Taken;
    } Cases[] = {
        {"Enter", {"Red", "Green", "Blue"}, 0, {kbEnter}, "Blue"},
        {"from the focus given", {"Red", "Green", "Blue"}, 2, {kbEnter}, "Red"},
        {"Down, Alt+S", {"Red", "Green", "Blue"}, 0, {kbDown, kbAltS}, "Green"},
        {"Esc", {"Red", "Green", "Blue"}, 0, {kbDown, kbEsc}, std::nullopt},
        {"an empty Value", {"", "x"}, 0, {kbEnter}, ""},
        {"no items", {}, 0, {kbEnter}, std::nullopt},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPickDialog D(TRect(0, 0, 30, 10), "Pick", "", "", 1, 0);
        // The list is sorted, so the order is Blue, Green, Red whatever the order given: focus 0
        // is Blue and 2 is Red. The values come back without the "- ".
        D.SetList(MakePickList(C.Values, "- "), C.Focus);
        for (uint16_t K : C.Keys) T.Key(K);
        EXPECT_EQ(D.RunForValue(), C.Taken);
        // The run must take the dialog out of its owner again, because D is a local object and is
        // destroyed at the end of this pass.
        EXPECT_EQ(D.Owner, nullptr);
    }
}

// Sorted, the items are Earth, Jupiter, Mars, Mercury. Mars is marked before Earth, yet Earth
// comes first in the result. An empty result has two meanings: nothing was marked, or the dialog
// was cancelled, which drops the marks made before.
TEST_F(PickDialogTypedTest, RunForMarkedGivesTheMarkedValuesInListOrder) {
    using TValues = std::vector<std::string>;
    const struct {
        const char* Name;
        std::vector<uint16_t> Keys;
        TValues Marked;
    } Cases[] = {
        {"Mars, then Earth",
         {kbDown, kbDown, kbSpace, kbUp, kbUp, kbUp, kbSpace, kbEnter},
         {"Earth", "Mars"}},
        {"marked, unmarked", {kbSpace, kbUp, kbSpace, kbEnter}, {}},
        {"none marked", {kbEnter}, {}},
        {"Esc", {kbSpace, kbEsc}, {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPickDialog D(TRect(0, 0, 30, 10), "Planets", "", "", 1, 0);
        D.SetList(MakePickList({"Mercury", "Earth", "Mars", "Jupiter"}, " "), 0, true);
        for (uint16_t K : C.Keys) T.Key(K);
        EXPECT_EQ(D.RunForMarked(), C.Marked);
    }
}

TEST_F(PickDialogTypedTest, UnderAFilterTheValueIsThatOfTheItemShownFocused) {
    const struct {
        const char* Filter;
        std::optional<std::string> Taken;
    } Cases[] = {{"", "Blue"}, {"re", "Green"}, {"x", std::nullopt}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Filter);
        TPickDialog D(TRect(0, 0, 30, 10), "Pick", "", "", 1, 0, TPickFilterOptions{true});
        D.SetList(MakePickList({"Red", "Green", "Blue"}));
        // "re" hides Blue, the item focused until then, and the focus goes to Green, the first of
        // the sorted items still shown. "x" matches nothing, so there is no focused value although
        // the list holds three items.
        D.SetFilterText(C.Filter);
        EXPECT_EQ(D.FocusedValue(), C.Taken);
    }
}

TEST_F(PickDialogTypedTest, WithoutAListThereIsNothingToRead) {
    TPickDialog D(TRect(0, 0, 30, 10), "Pick", "", "", 1, 0);
    EXPECT_EQ(D.FocusedValue(), std::nullopt);
    EXPECT_EQ(D.MarkedValues(), std::vector<std::string>{});
    // The focus is put on the second item so that the last check also covers it: a null list that
    // reset the focus would give "a".
    D.SetList(MakePickList({"a", "b"}), 1);
    D.SetList(nullptr);  // keeps the list shown
    EXPECT_EQ(D.FocusedValue(), "b");
}

}  // namespace
}  // namespace tui
