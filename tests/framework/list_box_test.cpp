// List box over a collection (data record, NewList ownership) and the sorted list box's
// type-ahead.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/list_box.h>
#include <picklist/framework/objects/strings.h>
#include <picklist/framework/program/desktop.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/testkit/test_app.h>

#include "tests/framework/control_test_support.h"
#include "tests/framework/dialog_test_support.h"

namespace tui {
namespace {

using test::TBroadcastSpy;

// PStrings in byte order; frees them and tells Destroyed when it goes.
class TStringList : public TSortedCollection {
public:
    TStringList(std::initializer_list<std::string_view> Texts, bool* ADestroyed = nullptr)
        : TSortedCollection(4, 4), Destroyed(ADestroyed) {
        for (std::string_view T : Texts) Insert(NewStr(T));
    }
    ~TStringList() override {
        FreeAll();
        if (Destroyed) *Destroyed = true;
    }
    int Compare(void* Key1, void* Key2) override {
        return StrView(static_cast<char*>(Key1)).compare(StrView(static_cast<char*>(Key2)));
    }
    void FreeItem(void* Item) override { DisposeStr(static_cast<PString>(Item)); }

    bool* Destroyed;
};

// Upper-cases the search text before making it a key, as a box over upper-case texts does.
class TUpperKeyBox : public TSortedListBox {
public:
    using TSortedListBox::TSortedListBox;
    void* GetKey(std::string& S) override {
        for (char& C : S) C = UpCase(C);
        return TSortedListBox::GetKey(S);
    }
};

// A dialog holding a one-column sorted list box of 5 rows.
struct TBoxFixture {
    TBoxFixture(std::initializer_list<std::string_view> Texts, bool UpperKey = true) {
        D = new TDialog(TRect(0, 0, 40, 10), "Box");
        Spy = new TBroadcastSpy;
        D->Insert(Spy);
        TRect R(1, 1, 31, 6);
        Box = UpperKey ? new TUpperKeyBox(R, 1, nullptr) : new TSortedListBox(R, 1, nullptr);
        Box->NewList(new TStringList(Texts));
        D->Insert(Box);
        Desktop->Insert(D);
    }
    // Types Keys, a key for each UTF-8 character ('\b' is Backspace); true when the last one
    // was consumed.
    bool Type(std::string_view Keys) {
        bool Consumed = false;
        while (!Keys.empty()) {
            const std::string_view Ch = Keys.substr(0, DecodeUtf8(Keys).Length);
            TEvent E = Ch == "\b" ? TEvent::Key(kbBack) : test::CharEvent(Ch);
            Box->HandleEvent(E);
            Consumed = E.What == evNothing;
            Keys.remove_prefix(Ch.size());
        }
        return Consumed;
    }

    test::TTestApp<> T;
    PDialog D;
    TBroadcastSpy* Spy;
    PSortedListBox Box;
};

TEST(ListBoxData, SetDataShowsTheListAndGetDataLendsItBack) {
    TBoxFixture F({"ALPHA", "BETA", "GAMMA"});
    EXPECT_EQ(F.Box->DataSize(), sizeof(PCollection) + sizeof(int32_t));
    auto* Shown = new TStringList({"ONE", "THREE", "TWO"});
    TListBoxRec Rec{Shown, 2};
    F.Box->SetData(&Rec);
    EXPECT_EQ(F.Box->List, Shown);
    EXPECT_EQ(F.Box->Range, 3);
    EXPECT_EQ(F.Box->Focused, 2);
    EXPECT_EQ(F.T.Text(4, 1, 5), " TWO ");
    F.Box->FocusItemNum(1);
    TListBoxRec Out{nullptr, -1};
    F.Box->GetData(&Out);
    EXPECT_EQ(Out.List, Shown);
    EXPECT_EQ(Out.Selection, 1);

    TListBoxRec Beyond{new TStringList({"X", "Y"}), 7};
    F.Box->SetData(&Beyond);
    EXPECT_EQ(F.Box->Focused, 1) << "a selection past the items focuses the last one";
}

TEST(ListBoxList, NewListTakesOverAndDestroysTheListShownBefore) {
    bool FirstGone = false, SecondGone = false;
    auto* Box = new TListBox(TRect(0, 0, 20, 5), 1, nullptr);
    Box->NewList(new TStringList({"A", "B", "C"}, &FirstGone));
    Box->FocusItemNum(2);
    auto* Second = new TStringList({"D", "E"}, &SecondGone);
    Box->NewList(Second);
    EXPECT_TRUE(FirstGone);
    EXPECT_EQ(Box->Focused, 0) << "a new list starts at its first item";
    EXPECT_EQ(Box->Range, 2);
    Box->NewList(Second);
    EXPECT_FALSE(SecondGone) << "showing the same list again keeps it";
    EXPECT_EQ(Box->GetText(1, 255), "E");
    delete Box;
    EXPECT_TRUE(SecondGone);
}

TEST(ListBoxList, GetTextIsCutToMaxLenAndNoListShowsEmpty) {
    const struct {
        const char* Text;
        int MaxLen;  // columns
        const char* Shown;
    } Cases[] = {
        {"ALPHA", 3, "ALP"},
        {"ALPHA", 0, ""},
        {"ALPHA", -1, ""},
        {"Отчёт", 3, "Отч"},  // two bytes, one column each
        {"日本語", 3, "日"},  // the second would straddle the edge
        {"日本語", 4, "日本"},
        {"cafe\xCC\x81!", 4, "cafe\xCC\x81"},          // the accent stays with its letter
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", 1, ""},  // an emoji is two columns
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Text << " in " << C.MaxLen);
        TBoxFixture F({C.Text});
        EXPECT_EQ(F.Box->GetText(0, C.MaxLen), C.Shown);
    }
    TBoxFixture F({"ALPHA", "BETA"});
    F.Box->NewList(nullptr);
    EXPECT_EQ(F.Box->Range, 0);
    EXPECT_EQ(F.T.Text(2, 1, 9), " <empty> ");
    EXPECT_FALSE(F.Type("a")) << "no list: nothing to search";
}

TEST(SortedListBoxKey, EachListBoxKeepsItsOwnKey) {
    TSortedListBox A(TRect(0, 0, 10, 5), 1, nullptr);
    TSortedListBox B(TRect(0, 0, 10, 5), 1, nullptr);
    std::string First = "abc";
    auto* KeyA = static_cast<PString>(A.GetKey(First));
    std::string Second = "xyz";
    auto* KeyB = static_cast<PString>(B.GetKey(Second));
    EXPECT_EQ(StrView(KeyA), "abc") << "another list box's search";
    EXPECT_EQ(StrView(KeyB), "xyz");
    std::string Empty;
    EXPECT_EQ(A.GetKey(Empty), nullptr);
    std::string Long(300, 'l');  // longer than a PString holds: cut
    EXPECT_EQ(StrView(static_cast<PString>(A.GetKey(Long))), std::string(MaxStrLen, 'l'));
}

TEST(SortedListBoxTypeAhead, FocusesTheFirstItemThatBeginsWithTheSearchText) {
    const std::initializer_list<std::string_view> Greek = {"ALPHA", "BETA", "GAMMA"};
    const std::initializer_list<std::string_view> Fruit = {"apple", "banana"};
    const std::initializer_list<std::string_view> Files = {"CORE.CPP", "CORE.H", "COREX"};
    struct TCase {
        std::initializer_list<std::string_view> Items;
        bool UpperKey;
        std::string Typed;
        int Focused;
        int SearchPos;
        bool Consumed;
    } Cases[] = {
        {Greek, true, "g", 2, 0, true},
        {Greek, true, "ga", 2, 1, true},
        {Greek, true, "gax", 2, 1, true},  // no match: a letter is still consumed
        {Greek, true, "gab", 2, 1, true},  // found GAMMA does not begin with "GAB"
        {Greek, true, "b", 1, 0, true},
        {Greek, true, "1", 0, -1, false},  // neither a match nor a letter
        {Greek, false, "G", 2, 0, true},
        {Greek, false, "g", 0, -1, true},  // "g" sorts after every upper-case text
        {Fruit, true, "b", 0, -1, true},   // "B" sorts first and "apple" does not begin with b
        {Fruit, false, "b", 1, 0, true},
        {Fruit, false, "A", 0, 0, true},  // the comparison ignores case
        {Greek, true, "ga\b", 2, 0, true},
        {Greek, true, "ga\b\b", 2, -1, true},
        {Greek, true, "\b", 0, -1, false},
        {Files, true, "c.", 0, 4, true},  // "." takes the focused text up to its first "."
        {Files, true, "c.h", 1, 5, true},
        {Files, true, "corex.", 2, 4, false},                // no "." left to jump to and no match
        {{"NEW YORK", "NEWARK"}, true, "new ", 0, 3, true},  // Space extends a search
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "typed \"" << C.Typed << "\" in " << *C.Items.begin()
                                        << "..." << (C.UpperKey ? " (upper-case key)" : ""));
        TBoxFixture F(C.Items, C.UpperKey);
        EXPECT_EQ(F.Type(C.Typed), C.Consumed);
        EXPECT_EQ(F.Box->Focused, C.Focused);
        EXPECT_EQ(F.Box->SearchPos, C.SearchPos);
        EXPECT_EQ(F.Spy->Count(cmListItemSelected, F.Box), 0);
    }
}

// Texts in byte order: Cyrillic after ASCII, CJK after Cyrillic.
TEST(SortedListBoxTypeAhead, CharactersOfAnyScriptExtendTheSearchByTheirBytes) {
    const std::initializer_list<std::string_view> Texts = {"ALPHA", "ЖАРА",   "ЖУК",     "中国",
                                                           "中文",  "報告.H", "報告.TXT"};
    const struct {
        std::string Typed;
        int Focused;
        int SearchPos;
        bool Consumed;
    } Cases[] = {
        {"Ж", 1, 1, true},
        {"ЖУ", 2, 3, true},
        {"ЖУ\b", 2, 1, true},  // Backspace takes off the whole character
        {"ЖУ\b\b", 2, -1, true},
        {"Жx", 1, 1, true},  // no match: the ASCII letter is still consumed
        {"中文", 4, 5, true},
        {"ж", 0, -1, false},   // case folds a..z only, and ж matches nothing
        {"中ж", 3, 2, false},  // nor is a character beyond ASCII consumed without a match
        {"報.", 5, 6, true},   // "." still takes the text up to its first "."
        {"報.t", 6, 7, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Typed);
        TBoxFixture F(Texts);
        EXPECT_EQ(F.Type(C.Typed), C.Consumed);
        EXPECT_EQ(F.Box->Focused, C.Focused);
        EXPECT_EQ(F.Box->SearchPos, C.SearchPos);
    }
}

TEST(SortedListBoxTypeAhead, TheCursorStandsAfterTheColumnsOfTheMatch) {
    TBoxFixture F({"ALPHA", "中文"});
    F.Type("中");
    F.T.App->Flush();
    EXPECT_EQ(F.T.Driver.CursorX(), F.Box->MakeGlobal({1 + 2, 1}).X) << "a wide character";
    F.Type("文\b");
    F.T.App->Flush();
    EXPECT_EQ(F.T.Driver.CursorX(), F.Box->MakeGlobal({1 + 2, 1}).X);
}

// Counts the asks for the search prefix, which may take a pass over every item.
class TPrefixCountingBox : public TUpperKeyBox {
public:
    using TUpperKeyBox::TUpperKeyBox;
    std::string SearchPrefix() override {
        ++Asked;
        return TUpperKeyBox::SearchPrefix();
    }
    int Asked = 0;
};

// Only keys that search ask for the prefix: the moves of a key flood on a long list do not.
TEST(SortedListBoxTypeAhead, OnlyKeysThatSearchAskForThePrefix) {
    test::TTestApp<> T;
    TDialog D(TRect(0, 0, 40, 10), "Box");
    auto* Box = new TPrefixCountingBox(TRect(1, 1, 31, 6), 1, nullptr);
    Box->NewList(new TStringList({"ALPHA", "BETA", "GAMMA"}));
    D.Insert(Box);
    for (uint16_t Key : {kbDown, kbUp, kbEnd, kbHome, kbPgDn, kbBack, kbSpace}) {
        TEvent E = TEvent::Key(Key);
        Box->HandleEvent(E);
    }
    EXPECT_EQ(Box->Asked, 0);
    TEvent E = test::CharEvent("g");
    Box->HandleEvent(E);
    EXPECT_EQ(Box->Asked, 1);
    EXPECT_EQ(Box->Focused, 2);
}

TEST(SortedListBoxTypeAhead, SpaceSelectsUnlessItExtendsTheSearch) {
    TBoxFixture F({"NEW YORK", "NEWARK"});
    EXPECT_TRUE(F.Type(" "));
    EXPECT_EQ(F.Spy->Count(cmListItemSelected, F.Box), 1);
    F.Type("new  ");  // the second Space matches nothing, so it selects
    EXPECT_EQ(F.Spy->Count(cmListItemSelected, F.Box), 2);
    EXPECT_EQ(F.Box->SearchPos, 3);
}

TEST(SortedListBoxTypeAhead, TheCursorFollowsTheMatchAndOtherFocusChangesEndTheSearch) {
    TBoxFixture F({"ALPHA", "BETA", "GAMMA"});
    F.Type("ga");
    F.T.App->Flush();
    TPoint AfterMatch = F.Box->MakeGlobal({3, 2});
    EXPECT_EQ(F.T.Driver.CursorX(), AfterMatch.X);
    EXPECT_EQ(F.T.Driver.CursorY(), AfterMatch.Y);

    TEvent Up = TEvent::Key(kbUp);
    F.Box->HandleEvent(Up);
    EXPECT_EQ(F.Box->Focused, 1);
    EXPECT_EQ(F.Box->SearchPos, -1);
    F.T.App->Flush();
    EXPECT_EQ(F.T.Driver.CursorX(), F.Box->MakeGlobal({1, 1}).X);
    F.Type("a");
    EXPECT_EQ(F.Box->Focused, 0) << "a new search starts from the first character";

    F.Type("l");
    ASSERT_EQ(F.Box->SearchPos, 1);
    F.Box->NewList(new TStringList({"X"}));
    EXPECT_EQ(F.Box->SearchPos, -1);
}

}  // namespace
}  // namespace tui
