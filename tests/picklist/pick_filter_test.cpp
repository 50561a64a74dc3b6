// TPickDialog with a filter line: narrowing as typed, the focus and the marks across filter
// changes, the counter, the keys while filtering, the matched characters' colour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <picklist/picklist/pick_commands.h>
#include <picklist/picklist/pick_dialog.h>
#include <picklist/testkit/test_app.h>

namespace tui {
namespace {

using test::TTestApp;
using TTexts = std::vector<std::string>;

// FilterRow() reads DialogW - 2 = 48 columns, and the expected rows below are written out at that
// width, so a change here means rewriting them.
constexpr int DialogW = 50;

// A 50 x 14 filtering dialog at the desktop's corner with six items and the button row.
class PickFilterTest : public ::testing::Test {
protected:
    // The items go in out of order on purpose: the tests expect them sorted, so row 0 is "alpha"
    // and the last row is "echo".
    void Open(bool Multi, TPickFilterOptions Filter = {true, false}) {
        auto* List = new TPickCollection(10, 10);
        for (const char* Text : {"echo", "alpha", "delta", "bravo", "alphabet", "charlie"}) {
            List->Insert(NewPickItem(Text));
        }
        OpenWith(List, Multi, Filter);
    }
    // A second call in one test builds and assigns the new dialog first; the assignment then
    // destroys the previous one.
    void OpenWith(PCollection Items, bool Multi, TPickFilterOptions Filter = {true, false}) {
        Dialog =
            std::make_unique<TPickDialog>(TRect(0, 0, DialogW, 14), "Pick", "", "", 1, 1, Filter);
        Desktop->Insert(Dialog.get());
        TPickListRec Rec{Items, 0, Multi, nullptr};
        Dialog->SetData(&Rec);
    }
    // The desktop holds only a raw pointer, so the dialog is taken out before the unique_ptr
    // deletes it.
    void TearDown() override {
        if (Dialog) Desktop->Remove(Dialog.get());
    }
    PPickListBox List() const { return Dialog->ListBox; }
    // Takes an index into the whole collection, not a row; rows go through ListIndex() first.
    std::string TextOf(int ListIndex) const {
        return std::string(StrView(static_cast<PPickItem>(List()->List->At(ListIndex))->Text));
    }
    // Range counts the rows that pass the filter, and ListIndex() maps each row to its place in
    // the collection.
    TTexts ShownItems() const {
        TTexts Out;
        for (int I = 0; I < List()->Range; ++I) Out.push_back(TextOf(List()->ListIndex(I)));
        return Out;
    }
    // Needs at least one shown row; with none, Focused has no item to map to.
    std::string FocusedText() const { return TextOf(List()->ListIndex(List()->Focused)); }
    // Walks the collection instead of the rows, so marks on hidden items are found too.
    TTexts MarkedItems() const {
        TTexts Out;
        for (int I = 0; I < List()->List->Count; ++I) {
            if (static_cast<PPickItem>(List()->List->At(I))->Selected) Out.push_back(TextOf(I));
        }
        return Out;
    }
    // Screen row of the dialog's row Y.
    int ScreenRow(int Y) const { return Dialog->MakeGlobal(TPoint{0, Y}).Y; }
    std::string FilterRow() { return T.Text(ScreenRow(1), 1, DialogW - 2); }
    // T.Key() only queues the key and Pump() handles it. Tests that end in T.Exec() call T.Key()
    // directly, so that the key is still waiting when the dialog runs.
    void Press(uint16_t Key, uint8_t Shift = 0) {
        T.Key(Key, Shift);
        T.Pump();
    }
    // All characters are queued before the one Pump(), so a later key can arrive while an earlier
    // one is still being matched.
    void Type(std::string_view Text) {
        T.Type(Text);
        T.Pump();
    }

    TTestApp<> T;
    // Declared after T, so it is destroyed before the application.
    std::unique_ptr<TPickDialog> Dialog;
};

TEST_F(PickFilterTest, TheFilterLineComesFirstAndTheCounterAtItsEnd) {
    Open(true);
    EXPECT_EQ(Dialog->FilterLine->GetBounds(), TRect(1, 1, DialogW - 1, 2));
    EXPECT_EQ(List()->GetBounds(), TRect(1, 2, DialogW - 1, 10));
    EXPECT_EQ(FilterRow(), " >                               6/6 · 0 marked ");
    Type("ph");
    EXPECT_EQ(FilterRow(), " > ph                            2/6 · 0 marked ");
    // A filter longer than its field shows its end.
    Type("qrstuvwxyz0123456789ABCDEFGH!");
    EXPECT_EQ(FilterRow(), " > rstuvwxyz0123456789ABCDEFGH!  0/6 · 0 marked ");
    Dialog->SetFilterText({});
    Open(false);
    EXPECT_EQ(FilterRow(), " >                                          6/6 ");
}

TEST_F(PickFilterTest, NarrowingKeepsTheOrderAndTheFocusedItem) {
    Open(false);
    // From "alpha", three steps down reach "charlie".
    Press(kbDown);
    Press(kbDown);
    Press(kbDown);
    // Each step edits the filter the previous one left. In " e  o" the blanks separate two parts
    // that must both occur, which only "echo" satisfies; two Backspaces and "z" make it " e z",
    // which nothing matches. The last step shows that the focus returns to "echo" after a spell
    // with no rows.
    struct TStep {
        const char* Keys;  // typed; "\b" is Backspace
        TTexts Shown;
        const char* Focused;
    } const Steps[] = {
        {"a", {"alpha", "alphabet", "bravo", "charlie", "delta"}, "charlie"},
        {"r", {"charlie"}, "charlie"},
        {"\b", {"alpha", "alphabet", "bravo", "charlie", "delta"}, "charlie"},
        {"l", {"alpha", "alphabet"}, "alphabet"},  // none after charlie: the last one
        {"\b\b", {"alpha", "alphabet", "bravo", "charlie", "delta", "echo"}, "alphabet"},
        {" e  o", {"echo"}, "echo"},
        {"\b\bz", {}, ""},
        {"\b\b\b\b", {"alpha", "alphabet", "bravo", "charlie", "delta", "echo"}, "echo"},
    };
    for (const TStep& S : Steps) {
        SCOPED_TRACE(testing::PrintToString(S.Keys));
        // Keys are pumped one at a time, so the filters in between are applied too and may move
        // the focus.
        for (const char* K = S.Keys; *K; ++K) {
            if (*K == '\b') {
                Press(kbBack);
            } else {
                Type(std::string(1, *K));
            }
        }
        EXPECT_EQ(ShownItems(), S.Shown);
        if (!S.Shown.empty()) {
            EXPECT_EQ(FocusedText(), S.Focused);
        }
    }
}

TEST_F(PickFilterTest, MarksStayOnHiddenItemsAndTheDataRecordHasThemAll) {
    Open(true);
    Type("alpha");
    Press(kbTab);  // alpha, then down to alphabet
    EXPECT_EQ(FocusedText(), "alphabet");
    Dialog->SetFilterText("echo");
    Press(kbTab);
    // The expected text is 16 characters but 17 bytes, since the middle dot takes two bytes in
    // UTF-8 and substr counts bytes.
    EXPECT_EQ(FilterRow().substr(FilterRow().size() - 17), " 1/6 · 2 marked ");
    Dialog->SetFilterText("zzz");
    EXPECT_EQ(ShownItems(), TTexts{});
    EXPECT_EQ(MarkedItems(), (TTexts{"alpha", "echo"}));
    TPickListRec Rec{};
    // With no row shown there is no focused item to report, hence a Selection of -1 even though
    // two items are marked.
    Dialog->GetData(&Rec);
    EXPECT_EQ(Rec.Selection, -1);
    // Enter with marked items takes them, shown or not.
    T.Key(kbEnter);
    EXPECT_EQ(T.Exec(Dialog.get()), cmOK);
    EXPECT_EQ(MarkedItems(), (TTexts{"alpha", "echo"}));
}

TEST_F(PickFilterTest, KeysWhileFiltering) {
    Open(true);
    Type("a");  // all but echo
    Press(kbEnd);
    EXPECT_EQ(FocusedText(), "delta");
    Press(kbShiftTab);  // marks delta, moves up
    EXPECT_EQ(FocusedText(), "charlie");
    EXPECT_EQ(MarkedItems(), TTexts{"delta"});
    Press(kbHome);
    EXPECT_EQ(FocusedText(), "alpha");
    Dialog->SetFilterText({});
    // "delta" is marked already and stays so: the key sets marks and does not toggle them.
    Press(kbSpace, kbCtrlShift);  // every item
    EXPECT_EQ(MarkedItems().size(), 6u);
    Type("ch");  // charlie, echo
    // Only the two shown items lose their marks; the four hidden ones keep theirs.
    Press(kbAltSpace);
    EXPECT_EQ(MarkedItems(), (TTexts{"alpha", "alphabet", "bravo", "delta"}));
    Dialog->SetFilterText("b");
    // The shown items, "alphabet" and "bravo", are both marked already, so nothing changes.
    Press(kbSpace, kbCtrlShift);
    EXPECT_EQ(MarkedItems(), (TTexts{"alpha", "alphabet", "bravo", "delta"}));
    // Space and Shift+Space type a blank; an Alt key is not typed.
    Dialog->SetFilterText({});
    Type("a");
    Press(kbSpace);
    Press(kbSpace, kbShift);
    Type("b");
    Press(kbAltB);
    EXPECT_EQ(Dialog->FilterLine->Text(), "a  b");
}

TEST_F(PickFilterTest, EscClearsTheFilterFirstThenCancels) {
    Open(false);
    Type("ab");
    Press(kbEsc);
    EXPECT_EQ(Dialog->FilterLine->Text(), "");
    EXPECT_EQ(List()->Range, 6);
    // The filter is empty by now, so this Esc, handled inside Exec(), ends the dialog.
    T.Key(kbEsc);
    EXPECT_EQ(T.Exec(Dialog.get(), kbEnter), cmCancel);
}

TEST_F(PickFilterTest, EnterTakesNothingWhileNothingIsShownOrMarked) {
    Open(false);
    Type("zz");
    // All four keys wait for Exec(). The first Enter meets an empty list and must leave the dialog
    // open; the Backspaces then bring the items back for the second.
    T.Key(kbEnter);
    T.Key(kbBack);
    T.Key(kbBack);
    T.Key(kbEnter);
    EXPECT_EQ(T.Exec(Dialog.get()), cmOK);  // the second Enter
    EXPECT_EQ(FocusedText(), "alpha");
}

TEST_F(PickFilterTest, ALongListIsMatchedOnWorkersAndKeepsTheFocusAndTheMarks) {
    // 0 .. 99999 in numeric order, more chunks than one.
    constexpr int N = 100000;
    auto* Items = new TPickCollection(N, 16);
    // AtInsert() places by index. Insert() would sort by bytes and put "10" before "2".
    for (int I = 0; I < N; ++I) Items->AtInsert(I, NewPickItem(std::to_string(I)));
    OpenWith(Items, true);
    Press(kbDown);
    Press(kbTab);  // marks 1
    Press(kbCtrlPgDn);
    Press(kbTab);  // marks 99999, at the end
    // The expected result, found by a plain search over all numbers in the list's order.
    const auto Holding = [](std::string_view Part) {
        TTexts Out;
        for (int I = 0; I < N; ++I) {
            if (std::to_string(I).find(Part) != std::string::npos) Out.push_back(std::to_string(I));
        }
        return Out;
    };
    Type("99");
    EXPECT_EQ(ShownItems(), Holding("99"));
    EXPECT_EQ(FocusedText(), "99999");
    // The filter is now "9998", held by 20 numbers: 9998 itself, nine of the form d9998 and ten of
    // the form 9998d. The focused 99999 is hidden with none after it, so the focus goes to the
    // last match, 99998.
    Type("98");  // the second key came while the first was matched: the newest filter wins
    EXPECT_EQ(ShownItems(), Holding("9998"));
    EXPECT_EQ(FocusedText(), "99998");
    EXPECT_THAT(FilterRow(), ::testing::EndsWith(" 20/100000 · 2 marked "));
    EXPECT_EQ(MarkedItems(), (TTexts{"1", "99999"}));
}

TEST_F(PickFilterTest, MatchedCharactersHaveTheirOwnColour) {
    Open(false, {true, true});
    Type("^ae");  // fuzzy: alphabet only
    const std::map<uint8_t, char> Legend = {
        {0x30, '.'}, {0x2F, 'f'}, {0x3C, 'M'}, {0x2C, 'm'}, {0x31, '|'}};
    const int Y = ScreenRow(2);
    EXPECT_EQ(T.Text(Y, 2, 9), "alphabet ");
    // The string starts one column before the text: a blank, then "a" matched, "lphab" plain, "e"
    // matched, "t" plain and a blank. The second "a" stays plain because "^" ties the match to the
    // start.
    EXPECT_EQ(T.Attrs(Y, Legend).substr(1, 10), "fmfffffmff");
}

}  // namespace
}  // namespace tui
