// picklist's list: items made from blocks of input, the collection's order however the texts
// tie, the Values written back, marks and focus from the options, and the output.
#include "picker/pick_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "picker/shown_text.h"

namespace tui::picker {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The pick list of Lines, given to the builder LinesPerBlock lines to a block, so that the
// items of many blocks come together.
TPickList ListOf(const std::vector<std::string>& Lines, const TItemRules& Rules = {},
                 size_t LinesPerBlock = 3) {
    TPickListBuilder Builder(Rules);
    for (size_t First = 0; First < Lines.size(); First += LinesPerBlock) {
        std::string Bytes;
        for (size_t I = First; I < std::min(First + LinesPerBlock, Lines.size()); ++I) {
            Bytes.append(Lines[I]).push_back('\n');
        }
        Builder.Add(BlockOf(Bytes), '\n');
    }
    return Builder.Finish();
}

using TShownItem = std::pair<std::string, std::string>;  // Text, Value

// Text (after the blank that every Text begins with) and Value of each item in list order.
std::vector<TShownItem> ItemsOf(const TPickList& List) {
    std::vector<TShownItem> Items;
    List.List->ForEach([&](void* P) {
        const auto& Item = *static_cast<const TPickItem*>(P);
        const std::string_view Text = StrView(Item.Text);
        EXPECT_TRUE(Text.starts_with(' ')) << Item;
        Items.emplace_back(Text.substr(1), List.ValueOf(Item));
    });
    return Items;
}

std::string Lower(std::string S) {
    for (char& C : S) C = char(std::tolower(uint8_t(C)));
    return S;
}

// What a stable sort of the lines by their shown texts (the whole line for an empty text
// part, cut as pick items cut, after a blank) gives, in byte order or without regard to case.
std::vector<TShownItem> ReferenceOrder(const std::vector<std::string>& Lines,
                                       std::string_view Delimiter = {},
                                       TTextOrder Order = TTextOrder::NoCase) {
    std::vector<TShownItem> Items;
    for (const std::string& Line : Lines) {
        if (Line.empty()) continue;
        const TSplitItem Split = SplitItem(Line, Delimiter);
        std::string Scratch;
        const std::string_view Text = Split.Text.empty() ? Line : Split.Text;
        const std::string S = " " + std::string(ShownText(Text, Scratch));
        Items.emplace_back(S.substr(1, CutLength(S) - 1), Split.Value);
    }
    std::stable_sort(Items.begin(), Items.end(), [Order](const TShownItem& A, const TShownItem& B) {
        if (Order == TTextOrder::NoCase && Lower(A.first) != Lower(B.first)) {
            return Lower(A.first) < Lower(B.first);
        }
        return A.first < B.first;
    });
    return Items;
}

void ExpectSortedAsTheCollectionSorts(TPickCollection& List) {
    for (int I = 1; I < List.Count; ++I) {
        ASSERT_LE(List.Compare(List.At(I - 1), List.At(I)), 0) << "at " << I;
    }
}

TEST(PickList, TiesAtEveryKeyBoundaryAndHighBytesSortAsTheCollection) {
    const std::vector<std::string> Lines = {
        "abcdefgh",
        "abcdefg",
        "abcdefghi",
        "abcdefgh12345678",
        "abcdefgh1234567",
        "abcdefgh123456789",
        "abcdefgh12345678x",
        "b",
        "\xC3\xA9t\xC3\xA9",
        "Zed",
        "zed",
        "",
        "ZED",
        "zeD",
        "abcdefgh",
        "\xFF",
        "\x01",
        "a\tb",
        std::string(300, 'q') + "1",
        std::string(300, 'q') + "0",
        std::string(255, 'q'),
    };
    for (const TTextOrder Order : {TTextOrder::Bytes, TTextOrder::NoCase}) {
        SCOPED_TRACE(int(Order));
        TPickList List = ListOf(Lines, {.Order = Order});
        ExpectSortedAsTheCollectionSorts(*List.List);
        // The empty line is left out; equal texts (the two "abcdefgh", the lines cut to the
        // same 254 bytes) keep their input order and their own Values.
        EXPECT_THAT(ItemsOf(List), ElementsAreArray(ReferenceOrder(Lines, {}, Order)));
        EXPECT_EQ(List.List->Count, int(Lines.size()) - 1);
        const std::vector<std::string> Escaped = {"\\x01", "\\xFF", "a\\x09b"};
        std::vector<std::string> Texts;
        for (const TShownItem& Item : ItemsOf(List)) Texts.push_back(Item.first);
        EXPECT_THAT(Texts, ::testing::IsSupersetOf(Escaped));
    }
}

// More than enough items for the sort to work on every thread; few letters, so that long
// runs tie key after key, and once behind a prefix that all of them share. Every Value is
// its own, so that equal texts show their order.
TEST(PickList, ManyRandomTextsOnEveryThreadSortAsAStableSort) {
    std::mt19937 Random(7);
    const std::vector<std::string> Alphabet = {"a", "B", "b", "\xC3\xA9", "\xFF", "/", "_"};
    for (const std::string Prefix : {"", "/usr/share/doc/"}) {
        std::vector<std::string> Lines(300000);
        for (size_t N = 0; N < Lines.size(); ++N) {
            std::string& L = Lines[N];
            L = Prefix;
            const int Length = std::uniform_int_distribution<int>(0, 30)(Random);
            for (int I = 0; I < Length; ++I) L += Alphabet[Random() % Alphabet.size()];
            L += "=" + std::to_string(N);
        }
        for (const TTextOrder Order : {TTextOrder::Bytes, TTextOrder::NoCase}) {
            TPickList List = ListOf(Lines, {.Delimiter = "=", .Order = Order}, 7000);
            EXPECT_TRUE(ItemsOf(List) == ReferenceOrder(Lines, "=", Order))
                << "prefix " << Prefix << " order " << int(Order);
            ExpectSortedAsTheCollectionSorts(*List.List);
        }
    }
}

TEST(PickList, EachOrderOfTheOptions) {
    const std::vector<std::string> Lines = {"file10", "b", "file2", "File1", "B", "a", "file02"};
    struct TCase {
        TTextOrder Order;
        std::vector<std::string> Texts;
    } const Cases[] = {
        {TTextOrder::Bytes, {"B", "File1", "a", "b", "file02", "file10", "file2"}},
        {TTextOrder::NoCase, {"a", "B", "b", "file02", "File1", "file10", "file2"}},
        {TTextOrder::Natural, {"a", "B", "b", "File1", "file2", "file02", "file10"}},
        {TTextOrder::Input, {"file10", "b", "file2", "File1", "B", "a", "file02"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(int(C.Order));
        const std::vector<std::string> Named = {"b"};
        TPickList List = ListOf(Lines, {.Selected = Named, .Order = C.Order}, 2);
        std::vector<std::string> Texts;
        for (const TShownItem& Item : ItemsOf(List)) Texts.push_back(Item.first);
        EXPECT_EQ(Texts, C.Texts);
        EXPECT_EQ(List.List->Order, C.Order);
        EXPECT_EQ(Texts[size_t(List.Focus)], "b");
    }
}

// Many texts with numbers in them sort on every thread as the collection compares them, and
// equal texts keep their input order.
TEST(PickList, ManyNumberedTextsSortInNaturalOrder) {
    std::mt19937 Random(11);
    std::vector<std::string> Lines(100000);
    for (size_t N = 0; N < Lines.size(); ++N) {
        Lines[N] = (Random() % 2 ? "File" : "file") + std::to_string(Random() % 3000) +
                   (Random() % 2 ? ".txt" : "0") + "=" + std::to_string(N);
    }
    TPickList List = ListOf(Lines, {.Delimiter = "=", .Order = TTextOrder::Natural}, 5000);
    ExpectSortedAsTheCollectionSorts(*List.List);
    const std::vector<TShownItem> Items = ItemsOf(List);
    ASSERT_EQ(Items.size(), Lines.size());
    for (size_t I = 1; I < Items.size(); ++I) {
        if (Items[I - 1].first == Items[I].first) {
            ASSERT_LT(std::stoul(Items[I - 1].second), std::stoul(Items[I].second)) << I;
        }
    }
}

// An item whose text part is empty shows the whole line and keeps its Value.
TEST(PickList, AnEmptyTextPartShowsTheWholeLine) {
    TPickList List = ListOf({":secret", "a:1", ":", "", "b"}, {.Delimiter = ":"});
    EXPECT_THAT(ItemsOf(List), ElementsAre(TShownItem{":", ""}, TShownItem{":secret", "secret"},
                                           TShownItem{"a", "1"}, TShownItem{"b", "b"}));
}

TEST(PickList, MarksAndFocusFollowTheNamedTexts) {
    const std::vector<std::string> Lines = {"c:3", "a:1", "b:2", "b:22", "d", "e"};
    const std::vector<std::string> Named = {"b", "d", "x"};
    auto Marks = [](const TPickList& L) {
        std::vector<int> M;
        L.List->ForEach([&](void* P) { M.push_back(static_cast<PPickItem>(P)->Selected); });
        return M;
    };
    // List order: a, b, b, c, d, e; blocks of two lines, so the named ones come in three.
    TPickList Multi = ListOf(Lines, {":", true, false, Named}, 2);
    EXPECT_EQ(Multi.List->Order, TTextOrder::NoCase);
    EXPECT_THAT(ItemsOf(Multi),
                ElementsAre(TShownItem{"a", "1"}, TShownItem{"b", "2"}, TShownItem{"b", "22"},
                            TShownItem{"c", "3"}, TShownItem{"d", "d"}, TShownItem{"e", "e"}));
    EXPECT_THAT(Marks(Multi), ElementsAre(0, 1, 1, 0, 1, 0));
    EXPECT_EQ(Multi.Focus, 1);

    TPickList Single = ListOf(Lines, {":", false, false, Named}, 2);
    EXPECT_THAT(Marks(Single), ElementsAre(0, 0, 0, 0, 0, 0));  // single mode shows no marks
    EXPECT_EQ(Single.Focus, 1);

    const std::vector<std::string> Last = {"e"};
    EXPECT_EQ(ListOf(Lines, {":", false, false, Last}, 2).Focus, 5);

    TPickList All = ListOf(Lines, {":", true, true, {}}, 2);
    EXPECT_THAT(Marks(All), ElementsAre(1, 1, 1, 1, 1, 1));
    EXPECT_EQ(All.Focus, 0);
    EXPECT_EQ(All.LongestWidth, 2);  // the blank and the letter
}

TEST(PickList, SelectedNamesTheOriginalTextNotTheShownOne) {
    const std::string Long(300, 'L');
    const std::vector<std::string> Lines = {"bad\xFF:1", "ok:2", Long + ":3"};
    auto Marks = [](const TPickList& L) {
        std::vector<int> M;
        L.List->ForEach([&](void* P) { M.push_back(static_cast<PPickItem>(P)->Selected); });
        return M;
    };
    // List order: L..., bad\xFF, ok.
    const struct {
        std::vector<std::string> Named;
        std::vector<int> Marks;
    } Cases[] = {
        {{"bad\xFF", Long}, {1, 1, 0}},
        {{"bad\\xFF", Long.substr(0, 254)}, {0, 0, 0}},  // the shown Text, the cut one
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(::testing::PrintToString(C.Named));
        EXPECT_THAT(Marks(ListOf(Lines, {":", true, false, C.Named}, 2)),
                    ElementsAreArray(C.Marks));
    }
}

TEST(PickList, NoItemsMakeAnEmptyList) {
    for (const std::vector<std::string>& Lines :
         {std::vector<std::string>{}, std::vector<std::string>{"", "", ""}}) {
        TPickList List = ListOf(Lines);
        ASSERT_TRUE(List.List);
        EXPECT_EQ(List.List->Count, 0);
        EXPECT_EQ(List.Focus, 0);
    }
}

TEST(PickList, TheChoiceIsWrittenAsTheOriginalValues) {
    using namespace std::string_literals;
    const std::string Long(400, 'z');
    const std::string Plain255(255, 'y');
    // List order: a=one, b=two, bad\xFF..., c, yyy..., zzz...
    TPickList List = ListOf({"b=two", "a=one", "bad\xFF=raw\x01", Long, "c", Plain255},
                            {"=", true, false, {}}, 2);
    auto Mark = [&](std::vector<int> Indices) {
        for (int I = 0; I < List.List->Count; ++I) {
            static_cast<PPickItem>(List.List->At(I))->Selected =
                std::find(Indices.begin(), Indices.end(), I) != Indices.end();
        }
    };
    struct TCase {
        std::vector<int> Marked;
        bool Multi;
        int Focused;
        bool Print0;
        std::string Output;
    };
    const std::vector<TCase> Cases = {
        {{}, false, 0, false, "one\n"},
        {{3}, false, 1, false, "two\n"},    // single mode ignores marks
        {{}, true, 2, false, "raw\x01\n"},  // none marked: the focused item
        {{5, 0, 2}, true, 1, false, "one\nraw\x01\n" + Long + "\n"},  // in list order
        {{0, 1}, true, 4, true, "one\0two\0"s},
        {{3}, true, 0, true, "c\0"s},  // no delimiter: the whole item
        {{4}, true, 0, false, Plain255 + "\n"},
        {{}, true, 6, false, ""},  // no item focused
    };
    for (const TCase& C : Cases) {
        Mark(C.Marked);
        const std::vector<const TPickItem*> Chosen = ChosenItems(*List.List, C.Multi, C.Focused);
        EXPECT_EQ(FormOutput(List, Chosen, C.Print0), C.Output)
            << ::testing::PrintToString(C.Marked) << " focused " << C.Focused;
    }
}

}  // namespace
}  // namespace tui::picker
