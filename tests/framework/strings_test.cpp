// Tests of the heap strings: length byte, null for empty, the 255 cut.
#include <gtest/gtest.h>

#include <string>

#include <picklist/framework/objects/strings.h>

namespace tui {
namespace {

TEST(StringsTest, NewStrKeepsUpTo255CodePageCharacters) {
    struct TCase {
        std::string S;
        size_t Length;
    } Cases[] = {
        {"", 0},
        {"A", 1},
        {std::string("\0\xFB\xCD", 3), 3},  // any byte, NUL included
        {std::string(200, '\xB0'), 200},    // the length byte is unsigned
        {std::string(255, 'x'), 255},
        {std::string(300, 'x'), 255},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.S.size());
        PString P = NewStr(Case.S);
        EXPECT_EQ(P == nullptr, Case.Length == 0);
        EXPECT_EQ(StrLen(P), Case.Length);
        EXPECT_EQ(StrView(P), std::string_view(Case.S).substr(0, Case.Length));
        DisposeStr(P);
    }
}

TEST(StringsTest, NullIsTheEmptyString) {
    EXPECT_EQ(StrLen(nullptr), 0);
    EXPECT_EQ(StrView(nullptr), "");
    DisposeStr(nullptr);
}

}  // namespace
}  // namespace tui
