// Tests of MaxWord, UpperStr and RepeatChar.
#include <gtest/gtest.h>

#include <picklist/picklist/strutil.h>

namespace tui {
namespace {

// Read as signed 16-bit, 65535 would be -1 and lose to 0. Unequal pairs come in both orders, so
// returning a fixed argument fails too.
TEST(StrUtilTest, MaxWordComparesUnsigned) {
    struct TCase {
        uint16_t A, B, Expected;
    } Cases[] = {{0, 65535, 65535}, {65535, 0, 65535}, {300, 20, 300}, {20, 300, 300}, {7, 7, 7}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.A << ", " << Case.B);
        EXPECT_EQ(MaxWord(Case.A, Case.B), Case.Expected);
    }
}

TEST(StrUtilTest, UpperStrChangesOnlyAToZ) {
    // The byte string is given its length of 6 because its leading NUL would otherwise end it at
    // once. The last row expects 300 characters to be cut to 255.
    struct TCase {
        std::string S, Expected;
    } Cases[] = {
        {"", ""},
        {"abc xyz", "ABC XYZ"},
        {"a`z{", "A`Z{"},  // the neighbours of a and z stay
        {"MIX3d-Case_", "MIX3D-CASE_"},
        {std::string("\x00\x1F\x81\x87\xA4\xFF", 6), std::string("\x00\x1F\x81\x87\xA4\xFF", 6)},
        {std::string(255, 'q'), std::string(255, 'Q')},
        {std::string(300, 'q'), std::string(255, 'Q')},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::PrintToString(Case.S));
        EXPECT_EQ(UpperStr(Case.S), Case.Expected);
    }
}

TEST(StrUtilTest, RepeatCharReplacesTheString) {
    // Ch is a single byte but Glyph may be several: '\xCD' must come out as "═", three bytes in
    // UTF-8, so 255 of them make 765 bytes.
    struct TCase {
        uint8_t Count;
        char Ch;
        std::string_view Glyph;
    } Cases[] = {{0, 'x', "x"}, {1, '-', "-"}, {255, '\xCD', "═"}, {3, '\xFB', "√"}};
    for (const TCase& Case : Cases) {
        // Without the cast a uint8_t would be streamed as a character, not a number.
        SCOPED_TRACE(int(Case.Count));
        // Starting non-empty exposes appending; with Count 0 the result must be empty.
        std::string S = "previous contents";
        RepeatChar(S, Case.Count, Case.Ch);
        std::string Expected;
        for (int I = 0; I < Case.Count; ++I) Expected += Case.Glyph;
        EXPECT_EQ(S, Expected);
    }
}

}  // namespace
}  // namespace tui
