// The text orders of pick collections: each comparison on the cases where they part, the
// prefix test of type-ahead, and a collection kept in input order.
#include <gtest/gtest.h>

#include <string>

#include <picklist/picklist/pick_item.h>
#include <picklist/picklist/text_order.h>

namespace tui {
namespace {

TEST(TextOrder, EachOrderComparesItsWay) {
    struct TCase {
        const char* A;
        const char* B;
        int Bytes, NoCase, Natural;  // the sign of CompareTexts(A, B)
    } const Cases[] = {
        {"apple", "Banana", 1, -1, -1},
        {"X", "x", -1, -1, -1},  // equal once folded: capitals first
        {"x", "x", 0, 0, 0},
        {"a_b", "aB", 1, -1, -1},  // folded to lower case, '_' sorts before letters
        {"file", "file1", -1, -1, -1},
        {"file2", "file10", 1, 1, -1},
        {"a7", "a07", 1, 1, -1},      // the same number: the shorter writing first
        {"a07b", "a7c", -1, -1, -1},  // ... unless the rest decides
        {"x99", "x123456789012345678901234567890", 1, 1, -1},  // beyond 64 bits
        {"v1.10", "v1.9", -1, -1, 1},
        {"a1", "ab", -1, -1, -1},
        {"", "a", -1, -1, -1},
        {"\xC3\xA9", "z", 1, 1, 1},  // bytes above ASCII after it
        // Past eight equal bytes: a difference of case alone does not decide folded
        {"abcdefgh_Xyz_2", "abcdefgh_xyz_1", -1, 1, 1},
        {"SRC/LIB/MAIN.CPP", "src/lib/main.cpp", -1, -1, -1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.A) + " / " + C.B);
        EXPECT_EQ(CompareTexts(C.A, C.B, TTextOrder::Bytes), C.Bytes);
        EXPECT_EQ(CompareTexts(C.A, C.B, TTextOrder::NoCase), C.NoCase);
        EXPECT_EQ(CompareTexts(C.A, C.B, TTextOrder::Natural), C.Natural);
        EXPECT_EQ(CompareTexts(C.B, C.A, TTextOrder::Natural), -C.Natural);
        EXPECT_EQ(CompareTexts(C.A, C.B, TTextOrder::Input), C.NoCase);
    }
}

TEST(TextOrder, StartsWithIgnoresTheCaseOfLettersOnly) {
    EXPECT_TRUE(StartsWithNoCase("Release", "rEL"));
    EXPECT_TRUE(StartsWithNoCase("/usr/src", "/USR/S"));
    EXPECT_TRUE(StartsWithNoCase("abc", ""));
    EXPECT_FALSE(StartsWithNoCase("ab", "abc"));
    EXPECT_FALSE(StartsWithNoCase("a_", "a\x7F"));  // '_' and DEL are not a letter pair
}

// In input order the collection appends, finds equal texts by a pass and items by address.
TEST(TextOrder, AnInputOrderedCollectionKeepsTheOrderItemsCameIn) {
    TPickCollection List(4, 4);
    List.Order = TTextOrder::Input;
    for (const char* Text : {"c", "a", "b", "a"}) List.Insert(NewPickItem(Text));
    ASSERT_EQ(List.Count, 4);
    std::string Order;
    List.ForEach([&](void* P) { Order += StrView(static_cast<PPickItem>(P)->Text); });
    EXPECT_EQ(Order, "caba");
    PString Key = NewStr("a");
    int Index = -1;
    EXPECT_TRUE(List.Search(&Key, Index));
    EXPECT_EQ(Index, 1);
    PString Missing = NewStr("d");
    EXPECT_FALSE(List.Search(&Missing, Index));
    EXPECT_EQ(Index, 4);
    EXPECT_EQ(List.IndexOf(List.At(3)), 3);
    const PPickItem Stranger = NewPickItem("a");
    EXPECT_EQ(List.IndexOf(Stranger), -1);
    DisposePickItem(Stranger);
    DisposeStr(Key);
    DisposeStr(Missing);
}

}  // namespace
}  // namespace tui
