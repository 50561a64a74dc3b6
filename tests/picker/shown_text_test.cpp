// The texts that picklist shows: plain text as it is, escapes for what cannot be shown, cuts.
#include "picker/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tui::picker {
namespace {

TEST(ShownText, WhatWouldNotShowTrulyIsEscaped) {
    using namespace std::string_literals;
    const std::vector<std::pair<std::string, std::string>> Cases = {
        {"plain text", "plain text"},
        {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xC3\xA9 \xE6\x97\xA5"},  // valid UTF-8 stays
        {"a\tb", "a\\x09b"},
        {"\x1B[31mred", "\\x1B[31mred"},
        {"nul\0"s, "nul\\x00"},
        {"del\x7F", "del\\x7F"},
        {"c1 \xC2\x85.", "c1 \\u{0085}."},                   // U+0085 is a control
        {"c1 \xC2\x80\xC2\x9F.", "c1 \\u{0080}\\u{009F}."},  // so are its ends
        {"nbsp \xC2\xA0.", "nbsp \xC2\xA0."},                // U+00A0 is not
        {"bad \xFF\xC3(", "bad \\xFF\\xC3("},                // a lone byte, a cut sequence
        {"over \xC0\xAF", "over \\xC0\\xAF"},                // overlong
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"big \xF4\x90\x80\x80", "big \\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
        {"\xC3\xA9\xFF", "\xC3\xA9\\xFF"},                     // valid characters beside escapes
        // The same within the first eight bytes of longer texts.
        {"tab\tin a long line", "tab\\x09in a long line"},
        {"delete \x7F here", "delete \\x7F here"},
        {"caf\xC3\xA9 au lait", "caf\xC3\xA9 au lait"},
        // Texts that would look like others: an escape's own text, invisible code points.
        {"\\x01", "\\\\x01"},
        {"C:\\dir", "C:\\\\dir"},
        {"C:\\directory", "C:\\\\directory"},
        {"a\u200Bb", "a\\u{200B}b"},
        {"a\u2060b", "a\\u{2060}b"},
        {"a\u034Fb", "a\\u{034F}b"},
        {"txt\u202Eexe", "txt\\u{202E}exe"},
        {"\u2764\uFE0F love", "\u2764\uFE0F love"},
    };
    for (const auto& [Text, Shown] : Cases) {
        std::string Scratch;
        EXPECT_EQ(ShownText(Text, Scratch), Shown) << ::testing::PrintToString(Text);
    }
}

TEST(ShownText, PlainTextIsNotCopied) {
    const std::string Text(300, 'a');
    std::string Scratch;
    EXPECT_EQ(ShownText(Text, Scratch).data(), Text.data());
}

// With the list's blank before it, an item keeps at most 255 bytes.
TEST(ShownText, EscapedTextStopsBeforeAPieceBeyond254Bytes) {
    std::string Scratch;
    // 252 plain bytes, then an escape that would need 4 more.
    const std::string Text = std::string(252, 'a') + "\x01" + "tail";
    EXPECT_EQ(ShownText(Text, Scratch), std::string(252, 'a'));
    // 63 escapes fill 252 bytes; the 64th would make 256.
    EXPECT_EQ(ShownText(std::string(100, '\x02'), Scratch).size(), 252u);
    EXPECT_EQ(ShownText(std::string(200, '\\'), Scratch), std::string(254, '\\'));
    EXPECT_EQ(ShownText(std::string(200, '\\') + "x", Scratch), std::string(254, '\\'));
}

TEST(ShownText, CutsFallBetweenCharactersAndWidthsCountColumns) {
    // 85 three-byte wide characters make 255 bytes; one more would not fit.
    std::string Wide;
    for (int I = 0; I < 86; ++I) Wide += "\xE6\x97\xA5";
    EXPECT_EQ(CutLength(Wide), 255u);
    EXPECT_EQ(CutLength(std::string(254, 'a') + "\xC3\xA9"), 254u);
    EXPECT_EQ(CutLength("short"), 5u);
    EXPECT_EQ(ShownWidth(std::string_view(Wide).substr(0, 255)), 170);
    EXPECT_EQ(ShownWidth("ascii"), 5);
    EXPECT_EQ(ShownWidth("e\xCC\x81t\xC3\xA9"), 3);  // a combining accent takes no column
}

}  // namespace
}  // namespace tui::picker
