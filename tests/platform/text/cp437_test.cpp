// Tests of the code page 437 tables and UTF-8 coding.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

#include <picklist/platform/text/cp437.h>

namespace tui {
namespace {

// Checks the code page 437 mapping in both directions together with the UTF-8 coding. A table pins
// chosen codes to known glyphs, then a sweep sends each code from 1 to 255 to its glyph, back to
// the code, and through UTF-8 and the decoder, so that the functions must agree with each other.
// The other tests cover column widths, characters without a code and malformed bytes. They share
// nothing but the process locale, which the width test changes and puts back.
TEST(Cp437, GlyphsOfCodesTheScreenUses) {
    const struct {
        uint8_t Code;
        char32_t Glyph;
    } Cases[] = {
        {0, U' '},   {1, U'☺'},   {7, U'•'},   {24, U'↑'},  {31, U'▼'},
        {65, U'A'},  {127, U'⌂'}, {128, U'Ç'}, {130, U'é'}, {176, U'░'},
        {177, U'▒'}, {178, U'▓'}, {205, U'═'}, {221, U'▌'}, {222, U'▐'},
        {225, U'ß'}, {250, U'·'}, {251, U'√'}, {254, U'■'}, {255, U'\u00A0'},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(int(C.Code));
        EXPECT_EQ(Cp437ToUnicode(C.Code), C.Glyph);
    }
}

TEST(Cp437, EveryCodeHasItsOwnPrintableGlyph) {
    std::set<char32_t> Seen;
    // Code 0 stays out of the round trip: it shows as the blank U+0020, which belongs to code 32,
    // so the way back could not return 0.
    for (int Code = 1; Code < 256; ++Code) {
        SCOPED_TRACE(Code);
        const char32_t Glyph = Cp437ToUnicode(static_cast<uint8_t>(Code));
        EXPECT_TRUE(Glyph >= 0xA0 || (Glyph >= 0x20 && Glyph < 0x7F));
        EXPECT_TRUE(Seen.insert(Glyph).second) << "glyph used twice";
        EXPECT_EQ(UnicodeToCp437(Glyph), Code);
        const std::string_view Utf8 = Cp437GlyphUtf8(static_cast<uint8_t>(Code));
        const TUtf8Char Decoded = DecodeUtf8(Utf8);
        EXPECT_EQ(Decoded.Status, TUtf8Char::Ok);
        EXPECT_EQ(Decoded.Ch, Glyph);
        EXPECT_EQ(Decoded.Length, Utf8.size());
    }
    EXPECT_EQ(Cp437GlyphUtf8(0), " ");
}

TEST(Cp437, EveryGlyphTakesOneColumn) {
    const char* Previous = std::setlocale(LC_CTYPE, nullptr);
    // A later setlocale call may overwrite the string it returned, so the name is copied before
    // the switch.
    const std::string Saved = Previous != nullptr ? Previous : "C";
    // wcwidth follows LC_CTYPE. A failed setlocale leaves the locale as it was, so the skip has
    // nothing to restore.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    for (int Code = 0; Code < 256; ++Code) {
        SCOPED_TRACE(Code);
        EXPECT_EQ(::wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(Code)))), 1);
    }
    std::setlocale(LC_CTYPE, Saved.c_str());
}

TEST(Cp437, UnicodeOutsideTheCodePageHasNoCode) {
    // U+03B2 gets no code although code 225 looks like it: that code is the sharp s, U+00DF.
    for (char32_t Ch : {U'\0', U'\x01', U'\x7F', U'\u0080', U'€', U'β', U'😀', U'\uFFFD'}) {
        SCOPED_TRACE(int(Ch));
        EXPECT_EQ(UnicodeToCp437(Ch), -1);
    }
}

TEST(Cp437, AppendUtf8Forms) {
    const struct {
        char32_t Ch;
        std::string_view Bytes;
    } Cases[] = {
        {U'A', "A"},
        {U'é', "\xc3\xa9"},
        {U'═', "\xe2\x95\x90"},
        {U'😀', "\xf0\x9f\x98\x80"},
        {0xD800, "\xef\xbf\xbd"},
        {0x110000, "\xef\xbf\xbd"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(int(C.Ch));
        // The leading "x" shows that the bytes are added to the string and do not replace it.
        std::string Out = "x";
        AppendUtf8(Out, C.Ch);
        EXPECT_EQ(Out, "x" + std::string(C.Bytes));
    }
}

// A Partial result spans the bytes at hand, an Invalid one a single byte: E2 95 has length 2, but
// E2 95 FF has length 1, so decoding can resume at the very next byte.
TEST(Cp437, DecodeUtf8RejectsMalformedInput) {
    const struct {
        std::string_view Bytes;
        TUtf8Char::TStatus Status;
        char32_t Ch;
        size_t Length;
    } Cases[] = {
        {"a", TUtf8Char::Ok, U'a', 1},
        {"\xc3\xa9x", TUtf8Char::Ok, U'é', 2},
        {"\xf4\x8f\xbf\xbf", TUtf8Char::Ok, 0x10FFFF, 4},
        {"\xe2\x95", TUtf8Char::Partial, 0, 2},
        {"\xf0", TUtf8Char::Partial, 0, 1},
        {"\x80", TUtf8Char::Invalid, 0, 1},              // continuation without a lead
        {"\xc0\x80", TUtf8Char::Invalid, 0, 1},          // overlong NUL
        {"\xe0\x80\x80", TUtf8Char::Invalid, 0, 1},      // overlong
        {"\xed\xa0\x80", TUtf8Char::Invalid, 0, 1},      // surrogate
        {"\xf4\x90\x80\x80", TUtf8Char::Invalid, 0, 1},  // above U+10FFFF
        {"\xf5\x80\x80\x80", TUtf8Char::Invalid, 0, 1},
        {"\xc3\x41", TUtf8Char::Invalid, 0, 1},  // lead without continuation
        {"\xe2\x95\xff", TUtf8Char::Invalid, 0, 1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(C.Bytes)));
        const TUtf8Char D = DecodeUtf8(C.Bytes);
        EXPECT_EQ(D.Status, C.Status);
        if (C.Status == TUtf8Char::Ok) {
            EXPECT_EQ(D.Ch, C.Ch);
        }
        EXPECT_EQ(D.Length, C.Length);
    }
}

}  // namespace
}  // namespace tui
