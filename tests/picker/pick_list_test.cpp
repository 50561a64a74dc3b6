// picklist's list: the collection's order however the texts tie, the way back to the input
// items, marks and focus from the options, and the output formed from the choice.
#include "picker/pick_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "picker/shown_text.h"

namespace tui::picker {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TLineStore StoreOf(const std::vector<std::string>& Lines) {
    TLineStore Store;
    for (const std::string& L : Lines) Store.Add(L);
    return Store;
}

std::vector<std::string> TextsOf(const TCollection& List) {
    std::vector<std::string> Texts;
    List.ForEach([&](void* P) { Texts.emplace_back(StrView(static_cast<PPickItem>(P)->Text)); });
    return Texts;
}

// The store items in the order a stable sort by shown text (cut as pick items cut) gives.
std::vector<uint32_t> ReferenceOrder(const TLineStore& Store) {
    std::vector<std::string> Shown;
    std::vector<uint32_t> Order;
    for (uint32_t I = 0; I < Store.Count(); ++I) {
        std::string Scratch;
        const std::string_view S = ShownText(Store[I], Scratch);
        Shown.emplace_back(S.substr(0, CutLength(S)));
        if (!Shown.back().empty()) Order.push_back(I);
    }
    std::stable_sort(Order.begin(), Order.end(),
                     [&](uint32_t A, uint32_t B) { return Shown[A] < Shown[B]; });
    return Order;
}

void ExpectSortedAsTheCollectionSorts(TPickCollection& List) {
    for (int I = 1; I < List.Count; ++I) {
        ASSERT_LE(List.Compare(List.At(I - 1), List.At(I)), 0) << "at " << I;
    }
}

TEST(PickList, TiesAtEveryKeyBoundaryAndHighBytesSortAsTheCollection) {
    const std::vector<std::string> Lines = {
        "abcdefgh",  "abcdefg",  "abcdefghi", "abcdefgh12345678",  "abcdefgh1234567",
        "abcdefgh123456789",     "abcdefgh12345678x",          "b",  "\xC3\xA9t\xC3\xA9",
        "Zed",       "zed",      "",          "abcdefgh",  "\xFF",  "\x01",  "a\tb",
        std::string(300, 'q') + "1",          std::string(300, 'q') + "0",
    };
    const TLineStore Store = StoreOf(Lines);
    TPickList List = BuildPickList(Store, {});
    ExpectSortedAsTheCollectionSorts(*List.List);
    EXPECT_THAT(List.Lines, ElementsAreArray(ReferenceOrder(Store)));
    // The empty line is left out; equal texts (the two "abcdefgh", the two long lines cut to
    // the same 255 bytes) keep their input order.
    EXPECT_EQ(List.List->Count, int(Lines.size()) - 1);
    const std::vector<std::string> Escaped = {"\\x01", "\\xFF", "a\\x09b", std::string(255, 'q')};
    EXPECT_THAT(TextsOf(*List.List), ::testing::IsSupersetOf(Escaped));
}

TEST(PickList, ManyRandomTextsOnEveryThreadSortAsAStableSort) {
    // More than enough items for the sort to work in slices on several threads; few letters,
    // so that long runs tie key after key.
    std::mt19937 Random(7);
    const std::vector<std::string> Alphabet = {"a", "b", "\xC3\xA9", "\xFF", "/"};
    std::vector<std::string> Lines(300000);
    for (std::string& L : Lines) {
        const int Length = std::uniform_int_distribution<int>(0, 30)(Random);
        for (int I = 0; I < Length; ++I) L += Alphabet[Random() % Alphabet.size()];
    }
    const TLineStore Store = StoreOf(Lines);
    TPickList List = BuildPickList(Store, {});
    EXPECT_TRUE(List.Lines == ReferenceOrder(Store));
    ExpectSortedAsTheCollectionSorts(*List.List);
}

TEST(PickList, MarksAndFocusFollowTheNamedTexts) {
    const TLineStore Store = StoreOf({"c:3", "a:1", "b:2", "b:22", "d"});
    const std::vector<std::string> Named = {"b", "d", "x"};
    auto Marks = [](const TPickList& L) {
        std::vector<int> M;
        L.List->ForEach([&](void* P) { M.push_back(static_cast<PPickItem>(P)->Selected); });
        return M;
    };
    // List order: a, b, b, c, d.
    TPickList Multi = BuildPickList(Store, {":", true, false, Named});
    EXPECT_THAT(TextsOf(*Multi.List), ElementsAre("a", "b", "b", "c", "d"));
    EXPECT_THAT(Multi.Lines, ElementsAre(1, 2, 3, 0, 4));
    EXPECT_THAT(Marks(Multi), ElementsAre(0, 1, 1, 0, 1));
    EXPECT_EQ(Multi.Focus, 1);

    TPickList Single = BuildPickList(Store, {":", false, false, Named});
    EXPECT_THAT(Marks(Single), ElementsAre(0, 0, 0, 0, 0));  // single mode shows no marks
    EXPECT_EQ(Single.Focus, 1);

    TPickList All = BuildPickList(Store, {":", true, true, {}});
    EXPECT_THAT(Marks(All), ElementsAre(1, 1, 1, 1, 1));
    EXPECT_EQ(All.Focus, 0);
    EXPECT_EQ(All.LongestWidth, 1);
}

TEST(PickList, TheChoiceIsWrittenAsTheOriginalValues) {
    using namespace std::string_literals;
    const std::string Long(400, 'z');
    const TLineStore Store = StoreOf({"b=two", "a=one", "bad\xFF=raw\x01", Long, "c"});
    // List order: a=one, b=two, bad\xFF..., c, zzz...
    TPickList List = BuildPickList(Store, {"=", true, false, {}});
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
        {{3}, false, 1, false, "two\n"},                 // single mode ignores marks
        {{}, true, 2, false, "raw\x01\n"},               // none marked: the focused item
        {{4, 0, 2}, true, 1, false, "one\nraw\x01\n" + Long + "\n"},  // in list order
        {{0, 1}, true, 4, true, "one\0two\0"s},
        {{3}, true, 0, true, "c\0"s},                    // no delimiter: the whole item
        {{}, true, 5, false, ""},                        // no item focused
    };
    for (const TCase& C : Cases) {
        Mark(C.Marked);
        const std::vector<uint32_t> Chosen = ChosenItems(*List.List, List.Lines, C.Multi, C.Focused);
        EXPECT_EQ(FormOutput(Store, Chosen, "=", C.Print0), C.Output)
            << ::testing::PrintToString(C.Marked) << " focused " << C.Focused;
    }
}

}  // namespace
}  // namespace tui::picker
