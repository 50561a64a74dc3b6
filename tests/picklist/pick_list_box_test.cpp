// TPickListBox: the data record and builder, marks, the multi-select keys, type-ahead and the
// focus report, on a headless screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/picklist/pick_commands.h>
#include <picklist/picklist/pick_list_box.h>
#include <picklist/platform/text/graphemes.h>
#include <picklist/testkit/test_app.h>

#include "tests/picklist/live_blocks.h"

namespace tui {
namespace {

using test::TTestApp;

// Counts the items it frees.
class TCountingCollection : public TPickCollection {
public:
    explicit TCountingCollection(int& AFreed) : TPickCollection(10, 10), Freed(AFreed) {}
    ~TCountingCollection() override { FreeAll(); }
    void FreeItem(void* Item) override {
        ++Freed;
        TPickCollection::FreeItem(Item);
    }
    int& Freed;
};

PCollection NewItems(const std::vector<const char*>& Texts, PPickCollection List = nullptr) {
    if (!List) List = new TPickCollection(10, 10);
    for (const char* Text : Texts) List->Insert(NewPickItem(Text));
    return List;
}

PPickItem ItemOf(PCollection List, int Index) {
    return static_cast<PPickItem>(List->At(Index));
}

int BuilderCalls = 0;
PCollection CountingBuilder() {
    ++BuilderCalls;
    return NewItems({"one", "two"});
}
PCollection NullBuilder() {
    ++BuilderCalls;
    return nullptr;
}

// Records the pick list broadcasts that reach it.
class TRecordingDialog : public TDialog {
public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& Event) override {
        if (Event.What == evBroadcast &&
            (Event.Command == cmItemFocused || Event.Command == cmListItemSelected)) {
            Seen.push_back({Event.Command, Event.InfoPtr});
        }
        TDialog::HandleEvent(Event);
    }
    struct TSeen {
        uint16_t Command;
        void* InfoPtr;
        friend bool operator==(const TSeen&, const TSeen&) = default;
    };
    std::vector<TSeen> Seen;
};

// A focused dialog on the desktop holding one pick list box.
class PickListBoxTest : public ::testing::Test {
protected:
    void Build(bool NotifyFocus = false, uint16_t NumCols = 1) {
        Dialog = new TRecordingDialog(TRect(0, 0, 40, 10), "Pick");
        Box = new TPickListBox(TRect(1, 1, 39, 9), NumCols, NotifyFocus, nullptr);
        Dialog->Insert(Box);
        Desktop->Insert(Dialog);
    }
    // Builds the box when needed and hands it a new collection of Texts.
    void Show(const std::vector<const char*>& Texts, bool Multi, int Selection = 0) {
        if (!Box) Build();
        TPickListRec Rec{NewItems(Texts), Selection, Multi, nullptr};
        Box->SetData(&Rec);
    }
    void Press(uint16_t KeyCode, uint8_t Shift = 0) {
        T.Key(KeyCode, Shift);
        T.Pump();
    }
    // 'x' for a marked item, '-' for an unmarked one.
    std::string Marks() const {
        std::string S;
        Box->List->ForEach([&S](void* P) { S += static_cast<PPickItem>(P)->Selected ? 'x' : '-'; });
        return S;
    }
    void SetMarks(const std::string& S) {
        for (int I = 0; I < int(S.size()); ++I) ItemOf(Box->List, I)->Selected = S[I] == 'x';
    }
    TPoint ScreenOf(int Row) const { return Box->MakeGlobal(TPoint{2, Row}); }

    TTestApp<> T;
    TRecordingDialog* Dialog = nullptr;
    PPickListBox Box = nullptr;
};

TEST_F(PickListBoxTest, SetDataCallsTheBuilderOnlyWithoutAList) {
    struct TCase {
        const char* Name;
        bool GivenList;
        int ExpectedCalls;
    } const Cases[] = {{"null List", false, 1}, {"given List", true, 0}};
    Build();
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        BuilderCalls = 0;
        PCollection Given = C.GivenList ? NewItems({"a", "b"}) : nullptr;
        TPickListRec Rec{Given, 1, true, CountingBuilder};
        Box->SetData(&Rec);
        EXPECT_EQ(BuilderCalls, C.ExpectedCalls);
        ASSERT_NE(Rec.List, nullptr);
        if (Given) {
            EXPECT_EQ(Rec.List, Given);
        }
        EXPECT_EQ(Box->List, Rec.List);
        EXPECT_TRUE(static_cast<PSortedCollection>(Rec.List)->Duplicates);
        EXPECT_EQ(Box->Focused, 1);
        EXPECT_TRUE(Box->MultiSelect);
    }
}

TEST_F(PickListBoxTest, GetDataFillsTheRecordButLeavesTheBuilder) {
    Show({"a", "b", "c"}, true);
    Press(kbDown);
    Press(kbDown);
    TPickListRec Rec{nullptr, -7, false, CountingBuilder};
    Box->GetData(&Rec);
    EXPECT_EQ(Rec.List, Box->List);
    EXPECT_EQ(Rec.Selection, 2);
    EXPECT_EQ(Rec.MultiSelect, 1);
    const TListBuilder Builder = Rec.Builder;  // a packed field: copy before gtest binds to it
    EXPECT_EQ(Builder, &CountingBuilder);
    EXPECT_EQ(Box->DataSize(), sizeof(TPickListRec));
    if (sizeof(void*) == 8) {
        EXPECT_EQ(Box->DataSize(), 21u);
    }
}

// A null List without a usable builder keeps the collection shown; a Selection outside the
// items is clamped into them.
TEST_F(PickListBoxTest, RecordLimits) {
    struct TCase {
        const char* Name;
        bool GivenList;
        TListBuilder Builder;
        int32_t Selection;
        int ExpectedFocus;
    } const Cases[] = {
        {"null builder", false, nullptr, 1, 0},
        {"builder gives null", false, NullBuilder, 1, 0},
        {"selection past the end", true, nullptr, 40000, 2},
        {"negative selection", true, nullptr, -3, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Box = nullptr;
        Show({"a", "b", "c"}, false);
        PCollection Before = Box->List;
        PCollection Given = C.GivenList ? NewItems({"x", "y", "z"}) : nullptr;
        TPickListRec Rec{Given, C.Selection, true, C.Builder};
        Box->SetData(&Rec);
        EXPECT_EQ(Box->List, C.GivenList ? Given : Before);
        EXPECT_EQ(Rec.List, Given);
        EXPECT_EQ(Box->Focused, C.ExpectedFocus);
        EXPECT_TRUE(Box->MultiSelect);
        Press(kbCtrlPgUp);  // handled without a fault
    }
}

TEST_F(PickListBoxTest, GetTextShowsTheWholeTextWithTheCheckMark) {
    struct TCase {
        const char* Text;
        bool Marked;
        const char* Expected;
    } const Cases[] = {
        {" ABC", true, "√ABC"},
        {" ABC", false, " ABC"},
        {"twelve chars", false, "twelve chars"},
        {"twelve chars", true, "√welve chars"},
        // The first character as seen, whatever its bytes; the width is kept.
        {"日本", true, "√ 本"},
        {"Отчёт", true, "√тчёт"},
        {"e\xCC\x81tude", true, "√tude"},  // with its accent
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
         "ok",
         true, "√ ok"},  // emoji and skin tone
        {"\xE2\x80\x8B"
         "ab",
         true, "√b"},  // invisible ones go with it
        {"\xFF"
         "ab",
         true, "√ab"},                // an invalid byte is one
        {"\xE2\x80\x8B", true, "√"},  // nothing visible at all
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        Show({C.Text}, false);
        ItemOf(Box->List, 0)->Selected = C.Marked;
        EXPECT_EQ(Box->GetText(0, 5), C.Expected);
        EXPECT_EQ(StrView(ItemOf(Box->List, 0)->Text), C.Text) << "the item keeps its text";
    }
}

TEST_F(PickListBoxTest, IsSelectedForTheFocusedAndTheMarkedItems) {
    Show({"a", "b", "c"}, false, 1);
    SetMarks("--x");
    EXPECT_FALSE(Box->IsSelected(0));
    EXPECT_TRUE(Box->IsSelected(1));  // focused, not marked
    EXPECT_TRUE(Box->IsSelected(2));  // marked, not focused
}

TEST_F(PickListBoxTest, SpaceTogglesAndMovesDownUntilTheLastItem) {
    struct TStep {
        const char* Marks;
        int Focus;
    } const Steps[] = {{"x--", 1}, {"xx-", 2}, {"xxx", 2}, {"xx-", 2}};
    Show({"a", "b", "c"}, true);
    for (const auto& S : Steps) {
        Press(kbSpace);
        SCOPED_TRACE(S.Marks);
        EXPECT_EQ(Marks(), S.Marks);
        EXPECT_EQ(Box->Focused, S.Focus);
    }
    EXPECT_TRUE(Dialog->Seen.empty());
}

// On the last item Space does not move, so it has to redraw the mark itself: the screen after
// it is what a fresh draw shows, and not what was there before.
TEST_F(PickListBoxTest, SpaceOnTheLastItemDrawsItsMark) {
    Show({"a", "b", "c"}, true, 2);
    const int Y = Box->MakeGlobal(TPoint{0, 2}).Y;
    const std::string Before = T.Row(Y);
    Press(kbSpace);
    const std::string After = T.Row(Y);
    Box->DrawView();
    EXPECT_EQ(After, T.Row(Y));
    EXPECT_NE(After, Before);
}

// The move to the next item keeps the type-ahead position: after "a" and Space, "d" extends
// the search to "AD" instead of starting a new one at "D".
TEST_F(PickListBoxTest, SpaceKeepsTheTypeAheadPosition) {
    Show({"ABLE", "ACE", "ADD"}, true);
    Press(test::CharKey('a'));
    Press(kbSpace);
    ASSERT_EQ(Box->Focused, 1);
    Press(test::CharKey('d'));
    EXPECT_EQ(Box->Focused, 2);
    EXPECT_EQ(Marks(), "x--");
}

TEST_F(PickListBoxTest, ModifiedSpaceMarksOrClearsAllWithoutMoving) {
    struct TCase {
        const char* Name;
        uint16_t KeyCode;
        uint8_t Shift;
        const char* Expected;
    } const Cases[] = {
        {"Ctrl+Space", kbSpace, kbCtrlShift, "xxx"},
        {"Ctrl+Shift+Space", kbSpace, kbCtrlShift | kbLeftShift, "xxx"},
        {"left Shift+Space", kbSpace, kbLeftShift, "---"},
        {"right Shift+Space", kbSpace, kbRightShift, "---"},
        {"Alt+Space", kbAltSpace, kbAltShift, "---"},
        {"Ctrl+Alt+Space", kbAltSpace, kbAltShift | kbCtrlShift, "---"},
    };
    // The three rows of the list as shown.
    auto Shown = [this] {
        std::string Rows;
        for (int Y = 0; Y < 3; ++Y) Rows += T.Row(Box->MakeGlobal(TPoint{0, Y}).Y) + "\n";
        return Rows;
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Show({"a", "b", "c"}, true, 1);
        SetMarks("x-x");
        Box->DrawView();
        const std::string Before = Shown();
        Press(C.KeyCode, C.Shift);
        EXPECT_EQ(Marks(), C.Expected);
        EXPECT_EQ(Box->Focused, 1);
        const std::string After = Shown();
        Box->DrawView();
        EXPECT_EQ(After, Shown()) << "the marks are drawn";
        EXPECT_NE(After, Before);
    }
}

TEST_F(PickListBoxTest, DoubleClickTogglesWithoutSelecting) {
    Show({"a", "b", "c"}, true);
    for (const char* Expected : {"--x", "---"}) {
        TPoint P = ScreenOf(2);
        T.Click(P.X, P.Y);
        T.Click(P.X, P.Y);
        T.Pump();
        EXPECT_EQ(Marks(), Expected);
        EXPECT_EQ(Box->Focused, 2);
    }
    EXPECT_TRUE(Dialog->Seen.empty());
}

// Also while a type-ahead search is under way, even where a blank would extend it.
TEST_F(PickListBoxTest, SingleSelectSpaceSelectsWithoutMarking) {
    const struct {
        const char* Name;
        const char* Typed;
    } Cases[] = {{"no search", ""}, {"during a search", "b"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Show({"A", "B C", "B D"}, false, 1);
        Dialog->Seen.clear();
        for (const char* Ch = C.Typed; *Ch; ++Ch) Press(test::CharKey(*Ch));
        Press(kbSpace);
        const std::vector<TRecordingDialog::TSeen> Expected = {{cmListItemSelected, Box}};
        EXPECT_EQ(Dialog->Seen, Expected);
        EXPECT_EQ(Marks(), "---");
        EXPECT_EQ(Box->Focused, 1);
    }
}

TEST_F(PickListBoxTest, WithoutItemsEveryEventIsLeftToTheOwner) {
    const TEvent Events[] = {
        TEvent::Key(kbSpace),
        TEvent::Key(kbSpace, kbCtrlShift),
        TEvent::Key(kbAltSpace, kbAltShift),
        TEvent::Key(kbDown),
        TEvent::Key(0x1E61),  // 'a'
        TEvent::Message(evBroadcast, cmScrollBarChanged),
    };
    Build(true);
    for (bool Empty : {false, true}) {
        if (Empty) Show({}, true);
        for (const TEvent& E : Events) {
            SCOPED_TRACE(::testing::PrintToString(E));
            TEvent Copy = E;
            Box->HandleEvent(Copy);
            EXPECT_EQ(Copy.What, E.What);
        }
    }
    EXPECT_TRUE(Dialog->Seen.empty());
}

TEST(PickListBoxKey, GetKeyUpperCasesInPlaceAndPointsTheBoxsOwnSlotAtIt) {
    TPickListBox Box(TRect(0, 0, 10, 5), 1, false, nullptr);
    TPickListBox Other(TRect(0, 0, 10, 5), 1, false, nullptr);
    std::string S = "ab1";
    void* Key = Box.GetKey(S);
    EXPECT_EQ(S, "AB1");
    EXPECT_EQ(StrView(*static_cast<PString*>(Key)), "AB1");
    std::string Z = "z";
    void* OtherKey = Other.GetKey(Z);
    EXPECT_NE(OtherKey, Key);
    EXPECT_EQ(StrView(*static_cast<PString*>(Key)), "AB1") << "another box's search";
    EXPECT_EQ(StrView(*static_cast<PString*>(OtherKey)), "Z");
    std::string Next = "q";
    EXPECT_EQ(Box.GetKey(Next), Key);  // one slot for all calls of one box
    EXPECT_EQ(StrView(*static_cast<PString*>(Key)), "Q");
    std::string Empty;
    EXPECT_EQ(*static_cast<PString*>(Box.GetKey(Empty)), nullptr);
    std::string Long(300, 'x');  // longer than a PString holds: cut, not overrun
    EXPECT_EQ(StrView(*static_cast<PString*>(Box.GetKey(Long))), std::string(MaxStrLen, 'X'));
}

TEST_F(PickListBoxTest, TypeAhead) {
    struct TCase {
        const char* Name;
        std::vector<const char*> Texts;
        const char* Marks;
        bool Multi;
        char Typed;
        int ExpectedFocus;
    } const Cases[] = {
        {"finds GAMMA", {"ALPHA", "BETA", "GAMMA"}, "---", false, 'g', 2},
        {"key sorts before lower case", {"apple", "banana"}, "--", false, 'b', 0},
        {"skips a marked item", {"ALPHA", "BETA", "GAMMA"}, "--x", true, 'g', 0},
        {"finds an unmarked item in multi-select", {"ALPHA", "BETA", "GAMMA"}, "x--", true, 'b', 1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Show(C.Texts, C.Multi);
        SetMarks(C.Marks);
        Press(test::CharKey(C.Typed));
        EXPECT_EQ(Box->Focused, C.ExpectedFocus);
        EXPECT_EQ(Marks(), C.Marks);
    }
}

// The file texts of the demonstration, each with its leading blank, in their sorted order.
const std::vector<const char*> FileTexts = {
    " AUTOEXEC.BAT", " CHANGES.TXT", " CONFIG.SYS", " MAKEFILE",
    " NOTES.TXT",    " README.TXT",  " app.cpp",    " menu.cpp",
};

TEST_F(PickListBoxTest, TypeAheadLooksAfterTheBlankThatEveryTextBeginsWith) {
    struct TCase {
        const char* Typed;  // \b for Backspace
        const char* Marks;
        const char* Focused;
        int SearchPos;  // the blank counts as matched
    } const Cases[] = {
        {"r", "--------", " README.TXT", 1},
        {"re", "--------", " README.TXT", 2},
        {"rex", "--------", " README.TXT", 2},
        {"c", "--------", " CHANGES.TXT", 1},
        {"co", "--------", " CONFIG.SYS", 2},
        {"co\b", "--------", " CONFIG.SYS", 1},
        {"r\b", "--------", " README.TXT", -1},
        {"r\br", "--------", " README.TXT", 1},
        {"n.", "--------", " NOTES.TXT", 6},
        {"a", "--------", " AUTOEXEC.BAT", 1},
        // A marked item shows its check mark over the blank; the search starts from the blank
        // even on a marked item, and does not land on one.
        {"r", "x-------", " README.TXT", 1},
        {"r", "-----x--", " AUTOEXEC.BAT", -1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << "typed \"" << C.Typed << "\" marks " << C.Marks);
        Show(FileTexts, true);
        SetMarks(C.Marks);
        for (const char* P = C.Typed; *P; ++P) {
            Press(*P == '\b' ? uint16_t(kbBack) : test::CharKey(*P));
        }
        EXPECT_EQ(StrView(ItemOf(Box->List, Box->Focused)->Text), C.Focused);
        EXPECT_EQ(Box->SearchPos, C.SearchPos);
        EXPECT_EQ(Marks(), C.Marks);
        // The cursor stands after the matched characters, or at the text's start.
        T.App->Flush();
        EXPECT_EQ(T.Driver.CursorX(), Box->MakeGlobal({1 + C.SearchPos + 1, 0}).X);
    }
}

// Type-ahead in each order of a collection whose items came in as given (sorted when the
// order sorts), every text after a blank as the command shows them.
TEST_F(PickListBoxTest, TypeAheadComparesAsTheCollectionOrders) {
    const std::vector<const char*> Branches = {" main",    " feature/login", " wip",
                                               " Release", " release",       " fix/crash"};
    const std::vector<const char*> Files = {" file10", " file2", " File1", " file20"};
    struct TCase {
        TTextOrder Order;
        const std::vector<const char*>& Texts;
        const char* Typed;
        const char* Marks;  // in list order
        int Focus;          // before the keys
        const char* Focused;
    } const Cases[] = {
        // Sorted without regard to case: feature/login, fix/crash, main, Release, release, wip.
        {TTextOrder::NoCase, Branches, "r", "------", 0, " Release"},
        {TTextOrder::NoCase, Branches, "rele", "------", 0, " Release"},
        {TTextOrder::NoCase, Branches, "w", "------", 0, " wip"},
        {TTextOrder::NoCase, Branches, "fi", "------", 0, " fix/crash"},
        {TTextOrder::NoCase, Branches, "r", "---x--", 0, " Release"},  // a marked item too
        {TTextOrder::NoCase, Branches, "q", "------", 2, " main"},     // no match: no move
        // Natural: File1, file2, file10, file20; the first from the top that begins with it.
        {TTextOrder::Natural, Files, "file1", "----", 3, " File1"},
        {TTextOrder::Natural, Files, "file10", "----", 0, " file10"},
        {TTextOrder::Natural, Files, "file2", "----", 3, " file2"},
        // Input order: forward from the focus, wrapping; a going search stays while it can.
        {TTextOrder::Input, Branches, "f", "------", 0, " feature/login"},
        {TTextOrder::Input, Branches, "f", "------", 1, " fix/crash"},
        {TTextOrder::Input, Branches, "f", "------", 5, " feature/login"},
        {TTextOrder::Input, Branches, "fe", "------", 4, " feature/login"},
        {TTextOrder::Input, Branches, "r", "---x--", 0, " Release"},
        {TTextOrder::Input, Branches, "m", "------", 0, " main"},
    };
    Build();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << "order " << int(C.Order) << " typed " << C.Typed << " from " << C.Focus);
        auto* List = new TPickCollection(10, 10);
        List->Order = C.Order;
        NewItems(C.Texts, List);
        TPickListRec Rec{List, C.Focus, true, nullptr};
        Box->SetData(&Rec);
        SetMarks(C.Marks);
        for (const char* P = C.Typed; *P; ++P) Press(test::CharKey(*P));
        EXPECT_EQ(StrView(ItemOf(Box->List, Box->Focused)->Text), C.Focused);
    }
}

TEST_F(PickListBoxTest, TypeAheadWithoutASharedBlankSearchesFromTheFirstCharacter) {
    struct TCase {
        std::vector<const char*> Texts;
        char Typed;
        int Focused;
    } const Cases[] = {
        {{" ALPHA", "BETA"}, 'b', 1},
        {{" ALPHA", "BETA"}, 'a', 0},  // "A" sorts after " ALPHA"; BETA does not begin with a
        {{"  TWO", " ONE"}, 'o', 1},   // one blank shared
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Texts[0] << " " << C.Typed);
        Show(C.Texts, false);
        Press(test::CharKey(C.Typed));
        EXPECT_EQ(Box->Focused, C.Focused);
    }
}

// The shared blanks are known once per state of the list: a change of the items, or another
// list, is seen at the next letter.
TEST_F(PickListBoxTest, TypeAheadFollowsTheBlanksAsTheListChanges) {
    Show({" ALPHA", " BETA"}, false);
    auto Typed = [this](char C) {
        Press(test::CharKey(C));
        const int Found = Box->Focused;
        Press(kbBack);
        return StrView(ItemOf(Box->List, Found)->Text);
    };
    EXPECT_EQ(Typed('b'), " BETA");
    Box->List->Insert(NewPickItem("GAMMA"));
    Box->SetRange(Box->List->Count);
    EXPECT_EQ(Typed('g'), "GAMMA") << "no blank is shared any more";
    Box->List->AtFree(2);  // GAMMA, after the blanks
    Box->SetRange(Box->List->Count);
    EXPECT_EQ(Typed('b'), " BETA") << "the blank is shared again";
    Show({"  ONE", "  TWO"}, false);
    EXPECT_EQ(Typed('t'), "  TWO") << "another list";
}

TEST_F(PickListBoxTest, TypeAheadOfAnyScript) {
    struct TCase {
        const char* Typed;
        bool Multi;
        int ExpectedFocus;
    } const Cases[] = {
        {"ЖУ", false, 2},
        {"中", false, 3},
        {"ЖУ\x7f", true, 2},  // Backspace keeps the focus
        {"жу", false, 0},     // no case folding beyond a..z
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Typed);
        Show({"ALPHA", "ЖАРА", "ЖУК", "中国"}, C.Multi);
        T.Type(C.Typed);
        T.Pump();
        EXPECT_EQ(Box->Focused, C.ExpectedFocus);
        EXPECT_EQ(Marks(), "----");
    }
    T.Type("Ж");
    T.Pump();
    EXPECT_EQ(Box->SearchPos, 1) << "the search text has both bytes of Ж";
}

TEST_F(PickListBoxTest, FocusReportOnlyOnChanges) {
    Build(true);
    Show({"a", "b", "c", "d", "e"}, false, 2);
    TEvent Ignored = TEvent::Message(evBroadcast, cmCommandSetChanged);
    Box->HandleEvent(Ignored);  // SetData's Selection counts as reported
    T.Pump();
    EXPECT_TRUE(Dialog->Seen.empty());
    Press(kbDown);
    Press(kbDown);
    Press(kbDown);  // already on the last item
    Press(kbHome);  // the first visible item is item 0: another change
    const std::vector<TRecordingDialog::TSeen> Expected = {
        {cmItemFocused, Box->List->At(3)},
        {cmItemFocused, Box->List->At(4)},
        {cmItemFocused, Box->List->At(0)},
    };
    EXPECT_EQ(Dialog->Seen, Expected);
    EXPECT_EQ(Box->LastFocused, 0);
}

TEST_F(PickListBoxTest, MarkedItemsShowTheCheckMarkInTheSelectedColour) {
    Show({"Alpha", "Beta", "Gamma", "日本"}, true);
    SetMarks("-x-x");
    Box->DrawView();
    const TPoint Origin = Box->MakeGlobal(TPoint{0, 0});
    struct TRow {
        const char* Text;
        char Attr;
    } const Rows[] = {{" Alpha", 'f'}, {" √eta ", 'S'}, {" Gamma", 'l'}, {" √ 本 ", 'S'}};
    for (int Y = 0; Y < 4; ++Y) {
        SCOPED_TRACE(Rows[Y].Text);
        const std::string Text = T.Text(Origin.Y + Y, Origin.X, 6);
        const std::string Attrs = T.Attrs(Origin.Y + Y).substr(Origin.X, 6);
        EXPECT_EQ(Text, Rows[Y].Text);
        EXPECT_EQ(Attrs, std::string(6, Rows[Y].Attr));
    }
}

TEST_F(PickListBoxTest, ThreeColumnsOfCjkAndCyrillicNamesKeepTheirDividersInPlace) {
    // 38 cells in three columns of 13: the dividers stand on cells 12 and 25 of every row.
    Build(false, 3);
    Show({"README.TXT", "autoexec.bat", "Отчёт.txt", "Ёлка.doc", "Привет мир.txt",
          "Документы_за_год.xls", "日本語.txt", "中文文件名很长.doc", "한국어.hwp", "東京.jpg",
          "写真.png", "あいうえおかきくけこ.txt", "Ελληνικά.txt", "\xF0\x9F\x91\x8D.png",
          // \377 is the byte 0xFF (in octal, so that the b after it stays a letter).
          "e\xCC\x81te\xCC\x81.txt", "\xCC\x81\xCC\x81", "\xE2\x80\x8B.txt", "\377bad.txt",
          "ab日本語です", "abc日本語です", "ЖЖЖЖЖЖЖЖЖЖЖЖ", "zz"},
         false);
    const TPoint Origin = Box->MakeGlobal(TPoint{0, 0});
    for (int Y = 0; Y < 8; ++Y) {
        SCOPED_TRACE(Y);
        const std::string Row = T.Text(Origin.Y + Y, Origin.X, 38);
        EXPECT_EQ(TextWidth(Row), 38) << Row;
        for (int X : {12, 25}) EXPECT_EQ(T.Driver.At(Origin.X + X, Origin.Y + Y).Text(), "│");
        for (int X = 0; X < 38; ++X) {
            const TScreenCell C = T.Driver.At(Origin.X + X, Origin.Y + Y);
            const bool HalfOnly =
                C.IsWide() && !T.Driver.At(Origin.X + X + 1, Origin.Y + Y).IsTail();
            EXPECT_FALSE(HalfOnly) << X;
        }
    }
    const char* Rows[] = {
        " README.TXT │ Ёлка.doc   │ 写真.png   ",
        " abc日本語で│ Документы_з│ 日本語.txt ",
        " ab日本語で │ ЖЖЖЖЖЖЖЖЖЖЖ│ 東京.jpg   ",  // す cut at the divider: a blank
        " autoexec.ba│ Отчёт.txt  │ 한국어.hwp ",
    };
    for (int Y = 0; Y < 4; ++Y) EXPECT_EQ(T.Text(Origin.Y + Y, Origin.X, 38), Rows[Y]);
}

// The collection's EndNote stands in the cell after the last item, across the empty cells to
// its right (over their dividers), while that cell is on screen.
TEST_F(PickListBoxTest, TheEndNoteFollowsTheLastItemWhenItIsInView) {
    Build(false, 3);  // 38 cells in three columns of 13, eight rows
    const TPoint Origin = Box->MakeGlobal(TPoint{0, 0});
    auto RowsWithNote = [&] {
        std::vector<int> Rows;
        for (int Y = 0; Y < 8; ++Y) {
            if (T.Text(Origin.Y + Y, Origin.X, 38).find("read ends") != std::string::npos)
                Rows.push_back(Y);
        }
        return Rows;
    };
    auto ShowWithNote = [&](int Count) {
        std::vector<std::string> Names;
        for (int I = 0; I < Count; ++I) Names.push_back(std::to_string(100 + I));
        std::unique_ptr<TPickCollection> List = MakePickList(Names, " ");
        List->EndNote = "read ends here";
        TPickListRec Rec{List.release(), 0, false, nullptr};
        Box->SetData(&Rec);
        Box->DrawView();
    };
    ShowWithNote(10);  // the cell after the last item: the second column's third row
    EXPECT_EQ(RowsWithNote(), std::vector<int>{2});
    EXPECT_EQ(T.Text(Origin.Y + 2, Origin.X, 37),
              "  102       │ read ends here" + std::string(9, ' '));
    EXPECT_EQ(T.Text(Origin.Y + 3, Origin.X, 26), "  103       │            │");

    ShowWithNote(30);  // the last item is off screen, and the note with it
    EXPECT_EQ(RowsWithNote(), std::vector<int>{});
    Box->FocusItem(29);
    EXPECT_EQ(RowsWithNote(), std::vector<int>{6});

    ShowWithNote(24);  // the items fill the box: focusing the last one scrolls to the note
    EXPECT_EQ(RowsWithNote(), std::vector<int>{});
    Box->FocusItem(22);
    EXPECT_EQ(RowsWithNote(), std::vector<int>{});
    Box->FocusItem(23);
    EXPECT_EQ(RowsWithNote(), std::vector<int>{0});
}

TEST(PickListBoxOwnership, EveryItemIsFreedOnReplaceAndDestroy) {
    const long Before = LiveBlocks();
    int FreedFirst = 0;
    int FreedSecond = 0;
    {
        TPickListBox Box(TRect(0, 0, 10, 5), 1, false, nullptr);
        TPickListRec Rec{NewItems({"a", "b", "c"}, new TCountingCollection(FreedFirst)), 0, false,
                         nullptr};
        Box.SetData(&Rec);
        Box.SetData(&Rec);  // the collection shown again: kept
        Rec.List = NewItems({"d", "e"}, new TCountingCollection(FreedSecond));
        Box.SetData(&Rec);
        EXPECT_EQ(FreedFirst, 3);
        EXPECT_EQ(FreedSecond, 0);
    }
    EXPECT_EQ(FreedSecond, 2);
    EXPECT_EQ(LiveBlocks(), Before);
}

}  // namespace
}  // namespace tui
