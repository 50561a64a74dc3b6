// Tests of escaped texts (file names, the pick command's lines): what shows as itself, what
// becomes an escape, that the escapes read back to the very bytes, and cuts between characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/escapes.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {
namespace {

// The bytes that an escaped text stands for.
std::string Unescape(std::string_view Text) {
    std::string Out;
    for (size_t I = 0; I < Text.size();) {
        if (Text[I] != '\\') {
            Out += Text[I++];
        } else if (Text.substr(I, 2) == "\\\\") {
            Out += '\\';
            I += 2;
        } else if (Text.substr(I, 2) == "\\x") {
            Out += char(std::stoi(std::string(Text.substr(I + 2, 2)), nullptr, 16));
            I += 4;
        } else {
            const size_t End = Text.find('}', I);
            EXPECT_EQ(Text.substr(I, 3), "\\u{");
            EXPECT_NE(End, std::string_view::npos);
            AppendUtf8(Out, char32_t(std::stoul(std::string(Text.substr(I + 3)), nullptr, 16)));
            I = End + 1;
        }
    }
    return Out;
}

struct TNameCase {
    std::string_view Name;
    std::string_view Text;
};

constexpr TNameCase NameCases[] = {
    {"README.TXT", "README.TXT"},
    {"Отчёт.txt", "Отчёт.txt"},
    {"Ωμέγα.txt", "Ωμέγα.txt"},
    {"日本語.txt", "日本語.txt"},
    {"👍🏽 ok", "👍🏽 ok"},                        // skin tone
    {"👨‍👩‍👧.png", "👨‍👩‍👧.png"},  // joiners inside one emoji sequence stay
    {"👩🏽‍💻", "👩🏽‍💻"},                // also after a skin tone
    {"e\u0301t\u00E9", "e\u0301t\u00E9"},                  // combining accent, precomposed é
    {"\u0301", "\u0301"},                                  // a mark without a base
    {"\uFFFD", "\uFFFD"},                                  // a real U+FFFD is no invalid byte
    {"txt.\u202Eexe", "txt.\\u{202E}exe"},                 // right-to-left override
    {"a\u200F\u2066z", "a\\u{200F}\\u{2066}z"},            // RLM, LRI
    {"zero\u200Bwidth", "zero\\u{200B}width"},             // ZWSP
    {"\uFEFFbom", "\\u{FEFF}bom"},                         // byte order mark
    {"soft\u00ADhyphen", "soft\\u{00AD}hyphen"},
    {"a\u200Db", "a\\u{200D}b"},  // a joiner outside emoji
    {"😀\u200D", "😀\\u{200D}"},    // a joiner that joins nothing
    {"🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
     "🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},  // a flag's tags
    {"a\U000E0067", "a\\u{E0067}"},                                        // a tag elsewhere
    {"line\u2028sep", "line\\u{2028}sep"},
    {"para\u2029sep", "para\\u{2029}sep"},
    {"\x1b[31mred", "\\x1B[31mred"},
    {"tab\there\n", "tab\\x09here\\x0A"},
    {"\x7f", "\\x7F"},
    {"c1\xc2\x85", "c1\\u{0085}"},
    {"c1 \xc2\x80 to \xc2\x9f, then \xc2\xa0", "c1 \\u{0080} to \\u{009F}, then \xc2\xa0"},
    {"caf\xe9.txt", "caf\\xE9.txt"},                        // Latin-1, not UTF-8
    {"cut\xe2\x95", "cut\\xE2\\x95"},                       // a character cut short
    {"\xc0\x80\xed\xa0\x80", "\\xC0\\x80\\xED\\xA0\\x80"},  // overlong NUL, surrogate
    {"\xff", "\\xFF"},
    {"back\\slash", "back\\\\slash"},
    {"back\\x0A", "back\\\\x0A"},  // stays apart from a real line end
    // Invisible code points that would make two names look the same.
    {"a\u034Fb", "a\\u{034F}b"},  // combining grapheme joiner
    {"a\u17B4\u17B5b", "a\\u{17B4}\\u{17B5}b"},
    {"a\uFE00b", "a\\u{FE00}b"},  // a variation selector after a letter
    {"a\uFE0Fb", "a\\u{FE0F}b"},
    {"a\u2060b", "a\\u{2060}b"},               // word joiner
    {"\u3164x", "\\u{3164}x"},                 // Hangul filler
    {"\u2764\uFE0Flove", "\u2764\uFE0Flove"},  // emoji presentation stays
    {"\u2764\uFE0Elove", "\u2764\uFE0Elove"},  // so does text presentation
    {"1\uFE0F\u20E3", "1\uFE0F\u20E3"},        // a keycap
    {"\u0378x", "\\u{0378}x"},                 // unassigned
    // Characters that the screen would show otherwise than as themselves.
    {"🇯🇵 x🇦.txt", "🇯🇵 x\\u{1F1E6}.txt"},                // a flag, a lone regional indicator
    {"\u1100\u1161 \u11A8", "\u1100\u1161 \\u{11A8}"},  // a syllable of jamo, a lone jamo
};

TEST(EscapedText, ValidNamesShowAsThemselvesAndTheRestAsEscapes) {
    for (const TNameCase& C : NameCases) {
        SCOPED_TRACE(testing::PrintToString(std::string(C.Name)));
        EXPECT_EQ(EscapedText(C.Name, TEscapePolicy::Escapes), C.Text);
    }
}

// Every name of up to two bytes, the table's names, and joins of them.
std::vector<std::string> ManyNames() {
    std::vector<std::string> Names;
    for (int First = 1; First < 256; ++First) {
        Names.emplace_back(1, char(First));
        for (int Second = 1; Second < 256; ++Second) Names.push_back({char(First), char(Second)});
    }
    for (const TNameCase& A : NameCases) {
        for (const TNameCase& B : NameCases) {
            Names.push_back(std::string(A.Name) + "." + std::string(B.Name));
        }
    }
    return Names;
}

TEST(EscapedText, TextsReadBackToTheNameAndShowOnScreenAsTheyAre) {
    for (const std::string& Name : ManyNames()) {
        const std::string Text = EscapedText(Name, TEscapePolicy::Escapes);
        ASSERT_EQ(Unescape(Text), Name) << testing::PrintToString(Text);
        ASSERT_TRUE(IsValidUtf8(Text)) << testing::PrintToString(Name);
        // As the file list shows it, after a space: nothing left out, replaced or added.
        ASSERT_EQ(DisplayText(" " + Text), " " + Text) << testing::PrintToString(Name);
    }
}

TEST(EscapedText, CutsFallBetweenCharactersAndNeverInsideAnEscape) {
    const struct {
        std::string_view Text;
        size_t MaxBytes;
        size_t Expected;
    } Cases[] = {
        {"README.TXT", 12, 10},
        {"README.TXT", 4, 4},
        {"Отчёт.txt", 12, 12},
        {"Отчёт.txt", 5, 4},
        {"a日本語テキスト", 12, 10},
        {"abcdefghije\xcc\x81z", 12, 10},  // e with its accent is one character
        {"abcde\\u{0001}z", 12, 5},
        {"abcde\\u{0001}z", 13, 13},
        {"abcdefghi\\xFF", 12, 9},
        {"abcdefghijk\\\\", 12, 11},
        {"\\u{202E}", 7, 0},
        {"x", 0, 0},
        {"a\xcc\x81\xcc\x81\xcc\x81", 4, 3},  // a character longer than the room: by code points
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(C.Text)) + " " +
                     std::to_string(C.MaxBytes));
        EXPECT_EQ(FitEscapedBytes(C.Text, C.MaxBytes), C.Expected);
    }
}

}  // namespace
}  // namespace tui
