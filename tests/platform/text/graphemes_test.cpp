// Grapheme clusters and widths: boundaries, columns, the screen form and the safe cuts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {
namespace {

// N copies of S.
std::string Repeat(std::string_view S, int N) {
    std::string R;
    // A count of zero or less leaves the result empty.
    for (int I = 0; I < N; ++I) R += S;
    return R;
}

const std::string ThumbsUp = "\xF0\x9F\x91\x8D";  // U+1F44D
const std::string SkinTone = "\xF0\x9F\x8F\xBD";  // U+1F3FD
const std::string Joiner = "\xE2\x80\x8D";        // U+200D
// Strings in one file are initialised from top to bottom, so Joiner has to stand above this line.
// The length is 4 + 3 + 4 + 3 + 4 = 18 bytes, the number that the tables below expect for the
// whole family.
const std::string Family = "\xF0\x9F\x91\xA8" + Joiner + "\xF0\x9F\x91\xA9" + Joiner +
                           "\xF0\x9F\x91\xA7";                  // man, woman, girl
// A regional indicator takes four bytes, so a flag is one cluster of eight.
const std::string FlagJp = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";  // J P regional indicators
const std::string FlagFr = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
const std::string Override = "\xE2\x80\xAE";        // U+202E right-to-left override
const std::string ZeroWidthSpace = "\xE2\x80\x8B";  // U+200B
const std::string Acute = "\xCC\x81";               // U+0301 combining acute
const std::string Grinning = "\xF0\x9F\x98\x80";    // U+1F600, four bytes

// Lengths and Widths run in parallel, one entry per cluster. The lengths are in bytes and add up
// to the size of Text, because no byte is left outside a cluster, not even an invalid one.
struct TClusterCase {
    const char* Name;
    std::string Text;
    std::vector<size_t> Lengths;  // of each cluster, in order
    std::vector<int> Widths;
};

// Width is a property of the cluster, not the sum of its code points: the family of three emoji
// takes 2 columns, not 6. Indicators pair from the left, so four of them make two flags. With a
// joiner after the first one the pair is broken, and each indicator counts one column, as the
// U+FFFD that DisplayText puts in its place.
TEST(Graphemes, ClustersAndTheirWidths) {
    const TClusterCase Cases[] = {
        {"ASCII", "ab1", {1, 1, 1}, {1, 1, 1}},
        {"é precomposed", "\xC3\xA9x", {2, 1}, {1, 1}},
        {"e and a combining accent", "e" + Acute + "x", {3, 1}, {1, 1}},
        {"two accents on one letter", "a" + Acute + Acute, {5}, {1}},
        {"CJK", "日本", {3, 3}, {2, 2}},
        {"Cyrillic", "Ёж", {2, 2}, {1, 1}},
        {"emoji with a skin tone", ThumbsUp + SkinTone + "a", {8, 1}, {2, 1}},
        {"a family joined by joiners", Family, {18}, {2}},
        {"flags pair their indicators", FlagJp + FlagFr, {8, 8}, {2, 2}},
        {"a bidirectional override stands alone and takes no room",
         "a" + Override + "b",
         {1, 3, 1},
         {1, 0, 1}},
        {"a name made only of combining marks", Acute + Acute + Acute, {6}, {1}},
        {"zero-width space", "a" + ZeroWidthSpace + "b", {1, 3, 1}, {1, 0, 1}},
        {"controls are one column each", "\x01\x7F", {1, 1}, {1, 1}},
        {"invalid bytes are one column each", "\xFF\xE6\x97", {1, 1, 1}, {1, 1, 1}},
        {"a lone joiner", Joiner, {3}, {0}},
        // Drawn on a blank, so that nothing attaches to the character before: the blank's
        // column counts.
        {"a skin tone after an invalid byte", "\xFF" + SkinTone, {1, 4}, {1, 2}},
        // A prepended mark joins what follows, ASCII included.
        {"a prepended mark before ASCII", "\u0D4Eab", {4, 1}, {2, 1}},
        {"a variation selector after a letter adds no column", "a\uFE0Fb", {4, 1}, {1, 1}},
        {"emoji presentation of a narrow emoji", "\u2764\uFE0Fa", {6, 1}, {2, 1}},
        {"a keycap", "1\uFE0F\u20E3", {7}, {2}},
        // Wide in glibc and the terminals, narrow in utf8proc: wide here.
        {"circled numbers on black squares", "\u3248x", {3, 1}, {2, 1}},
        {"hexagram symbols", "\u4DC0x", {3, 1}, {2, 1}},
        {"an emoji of Unicode 15", "\U0001FAE8", {4}, {2}},
        {"an unassigned code point", "\u0378", {2}, {1}},
        {"two regional indicators joined", "🇯\u200D🇯", {7, 4}, {1, 1}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::vector<size_t> Lengths;
        std::vector<int> Widths;
        int Sum = 0;
        // The callback gets the clusters in text order. Cluster and G describe the same piece, so
        // their lengths must match; a caller may advance by either.
        ForEachGrapheme(C.Text, [&](std::string_view Cluster, const TGrapheme& G) {
            EXPECT_EQ(Cluster.size(), G.Length);
            Lengths.push_back(G.Length);
            Widths.push_back(G.Width);
            Sum += G.Width;
        });
        EXPECT_EQ(Lengths, C.Lengths);
        EXPECT_EQ(Widths, C.Widths);
        // Measuring the text at once must give the same columns as adding up its clusters, or a
        // layout computed one way would not fit text drawn the other way.
        EXPECT_EQ(TextWidth(C.Text), Sum);
    }
}

// Complex: terminals disagree about its width. The reach is the most columns one may take, the
// stand-in what shows where that would run past the screen's edge.
TEST(Graphemes, WhatTerminalsDisagreeAboutIsComplex) {
    // Complex and Reach are independent: U+65E5 reaches two columns without being complex, and
    // U+2764 in text style may reach two although it counts as narrow.
    const struct {
        const char* Name;
        std::string Text;
        bool Complex;
        int Reach;
        std::string StandIn;
    } Cases[] = {
        {"emoji with a skin tone", ThumbsUp + SkinTone, true, 4, "\uFFFD"},
        {"a family", Family, true, 6, "\uFFFD"},
        {"a flag", FlagJp, true, 4, "\uFFFD"},
        {"a blank and a skin tone", SkinTone, true, 3, " "},
        {"emoji presentation", "\u2764\uFE0F", true, 2, "\uFFFD"},
        {"a wide emoji", Grinning, true, 2, "\uFFFD"},
        {"hexagram", "\u4DC0", true, 2, "\uFFFD"},
        {"CJK extension H", "\U00031350", true, 2, "\uFFFD"},
        {"CJK strokes of Unicode 14", "\u31BB", true, 2, "\uFFFD"},
        {"the last one of the table", "\U000323AF", true, 2, "\uFFFD"},
        {"an ideograph before the table's last range", "\U0003134A", true, 2, "\uFFFD"},
        {"between two ranges", "\u3250", false, 2, "\uFFFD"},
        {"a prepended mark and its letter", "\u0D4Ea", true, 2, "\uFFFD"},
        {"CJK", "日", false, 2, "\uFFFD"},
        {"a blank and an invisible mark", Acute, false, 1, " "},
        {"a letter and an accent", "e" + Acute, false, 1, "e"},
        {"a narrow emoji in text style", "\u2764", false, 2, "\uFFFD"},
        {"a letter and a variation selector", "a\uFE0F", false, 1, "a"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(NextGrapheme(C.Text).Complex, C.Complex);
        const std::string Shown = DisplayText(C.Text);
        EXPECT_EQ(TerminalReach(Shown), C.Reach);
        // A narrow base survives without its marks, so "e" with an accent gives "e"; where the
        // base itself may take two columns, U+FFFD takes its place.
        EXPECT_EQ(NarrowStandIn(Shown), C.StandIn);
    }
}

// Each line of Unicode's own test data of cluster boundaries: "÷ 0020 × 0308 ÷ # comment".
// One choice differs, and its lines are left out: a carriage return and a line feed are two
// clusters, each a control shown as a symbol of its own.
TEST(Graphemes, UnicodeBreakTestData) {
    const char* Path = "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";
    std::ifstream File(Path);
    ASSERT_TRUE(File) << Path << " is missing; it comes with the Debian package unicode-data";
    int Lines = 0;
    for (std::string Line; std::getline(File, Line);) {
        // Without a '#', find gives npos and substr keeps the whole line. A line that is only a
        // comment becomes empty and is passed over below.
        Line = Line.substr(0, Line.find('#'));
        if (Line.empty() || Line.find("000D \u00D7 000A") != std::string::npos) continue;
        std::istringstream Fields(Line);
        std::string Text;
        std::vector<size_t> Lengths;
        // For "÷ 0020 × 0308 ÷" the first sign finds Text empty and adds nothing, so the line at
        // the end of the loop opens the first cluster. 0020 makes its length 1, the × changes
        // nothing, and 0308 adds two bytes to make 3. The last ÷ opens a cluster of length 0,
        // which is dropped after the loop, leaving {3}.
        for (std::string Field; Fields >> Field;) {
            if (Field == "\u00F7") {
                if (!Text.empty()) Lengths.push_back(0);
            } else if (Field != "\u00D7") {
                // The data gives code points but the clusters are measured in bytes, so the growth
                // of Text is what counts.
                const size_t Before = Text.size();
                AppendUtf8(Text, char32_t(std::stoul(Field, nullptr, 16)));
                Lengths.back() += Text.size() - Before;
            }
            // This runs after the opening ÷, so that Lengths.back() has an element when the first
            // code point arrives.
            if (Lengths.empty()) Lengths.push_back(0);
        }
        Lengths.pop_back();  // the break at the end
        std::vector<size_t> Found;
        ForEachGrapheme(
            Text, [&Found](std::string_view, const TGrapheme& G) { Found.push_back(G.Length); });
        EXPECT_EQ(Found, Lengths) << Line;
        ++Lines;
    }
    // Keeps the test from passing on a file that yields few or no usable lines, since the loop
    // would then have compared next to nothing.
    EXPECT_GT(Lines, 500);
}

// Leaving out an invisible character brings its neighbours together, and they must not merge into
// a new cluster. U+1100, a zero-width space and U+AC00 would become one syllable once the space is
// gone, so the lone jamo is shown as U+FFFD.
TEST(Graphemes, DisplayTextIsValidUtf8WithoutControls) {
    const struct {
        const char* Name;
        std::string Text;
        std::string Shown;
    } Cases[] = {
        {"plain", "Отчёт 日本", "Отчёт 日本"},
        {"an accent stays", "e" + Acute, "e" + Acute},
        {"an override is left out", "abc" + Override + "txt", "abctxt"},
        {"zero-width space left out", ZeroWidthSpace + "a", "a"},
        {"joiners inside an emoji sequence stay", Family, Family},
        {"a stray joiner is left out", "a" + Joiner + "b", "ab"},
        {"so is one that ends a sequence", "\xF0\x9F\x91\xA8" + Joiner + "\x01",
         "\xF0\x9F\x91\xA8☺"},
        {"marks alone sit on a blank", Acute + Acute, " " + Acute + Acute},
        {"so does a skin tone alone", "\xFF" + SkinTone, "\xEF\xBF\xBD " + SkinTone},
        // Nothing written after a cluster may join it.
        {"a lone regional indicator", FlagJp + "\xF0\x9F\x87\xAB" + ZeroWidthSpace + "x",
         FlagJp + "\xEF\xBF\xBDx"},
        {"a regional indicator before a joiner", "🇯\u200D🇯", "\uFFFD\uFFFD"},
        {"a variation selector after a letter is left out", "a\uFE0F", "a"},
        {"an unassigned code point as U+FFFD", "\u0378", "\uFFFD"},
        {"a lone leading jamo", "\xE1\x84\x80" + ZeroWidthSpace + "\xEA\xB0\x80",
         "\xEF\xBF\xBD\xEA\xB0\x80"},
        {"a vowel jamo after a syllable", "\xEA\xB0\x80" + ZeroWidthSpace + "\xE1\x85\xA1",
         "\xEA\xB0\x80\xEF\xBF\xBD"},
        {"a composed syllable", "\xE1\x84\x80\xE1\x85\xA1", "\xE1\x84\x80\xE1\x85\xA1"},
        {"C0 and DEL as PC symbols", "\x01\x1B\x7F", "☺←⌂"},
        {"C1 as U+FFFD", "\xC2\x85", "\xEF\xBF\xBD"},
        {"C1 to its ends, and beyond", "\xC2\x80\xC2\x9F\xC2\xA0", "\uFFFD\uFFFD\xC2\xA0"},
        {"line and paragraph separators", "a\u2028b\u2029c", "a\uFFFDb\uFFFDc"},
        {"invalid bytes as U+FFFD", "a\xFF\xC3", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Shown = DisplayText(C.Text);
        EXPECT_EQ(Shown, C.Shown);
        EXPECT_TRUE(IsValidUtf8(Shown));
        // The bytes may change but not the columns, so a position measured on the raw text also
        // holds on the screen. "abc", an override and "txt" shrink from 9 bytes to 6, yet both
        // forms are 6 columns wide.
        EXPECT_EQ(TextWidth(Shown), TextWidth(C.Text)) << "the same columns";
    }
}

// The result is a count of bytes, while the limit and Width are in columns. The fit rounds down:
// three columns hold only the first of the wide characters, 3 bytes and 2 columns, and one column
// stays free. A negative limit works like zero.
TEST(Graphemes, FitWidthKeepsWholeClustersWithinTheColumns) {
    const struct {
        std::string Text;
        int MaxWidth;
        size_t Bytes;
        int Width;
    } Cases[] = {
        {"abc", 10, 3, 3},
        {"abc", 0, 0, 0},
        {"abc", -1, 0, 0},
        {"", 5, 0, 0},
        {"日本語", 3, 3, 2},  // the second would straddle the edge
        {"日本語", 4, 6, 4},
        {"a日", 2, 1, 1},
        {"e" + Acute + "x", 1, 3, 1},
        {ThumbsUp + SkinTone + "!", 2, 8, 2},
        {"ab" + ZeroWidthSpace, 2, 5, 2},  // the invisible one goes with what fits
        {Repeat(Grinning, 64), 255, 256, 128},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text + " in " + std::to_string(C.MaxWidth));
        // Starts at a value that no row expects, so the call has to write the width even for an
        // empty text or when nothing fits.
        int Width = -1;
        EXPECT_EQ(FitWidth(C.Text, C.MaxWidth, &Width), C.Bytes);
        EXPECT_EQ(Width, C.Width);
    }
}

// The counterpart of FitWidth, rounding up instead of down. Skipping 1 column of a wide character
// passes all 3 of its bytes and reports 2 columns, so a caller can tell that it went one too far.
// It stops once the columns are reached: with 0 columns even a leading zero-width space stays,
// whereas FitWidth takes an invisible one at the end along.
TEST(Graphemes, SkipWidthPassesWholeClusters) {
    const struct {
        std::string Text;
        int Columns;
        size_t Bytes;
        int Skipped;
    } Cases[] = {
        {"abc", 0, 0, 0},
        {"abc", 2, 2, 2},
        {"abc", 5, 3, 3},
        {"日本", 1, 3, 2},  // a wide one straddling the edge is passed whole
        {"日本", 2, 3, 2},
        {"e" + Acute + "x", 1, 3, 1},
        {ZeroWidthSpace + "a", 0, 0, 0},
        {Family + "a", 1, 18, 2},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text + " by " + std::to_string(C.Columns));
        int Skipped = -1;
        EXPECT_EQ(SkipWidth(C.Text, C.Columns, &Skipped), C.Bytes);
        EXPECT_EQ(Skipped, C.Skipped);
    }
}

// The limit is in bytes and the cut falls at the last cluster boundary within it: 63 emoji of four
// bytes give 252 of 255, and 31 skin-toned ones of eight give 248. The 200 accents form one
// cluster of 400 bytes, so there the cut falls back to code points, 127 of two bytes, which is
// 254. If not even the first code point fits, the result is 0.
TEST(Graphemes, FitBytesCutsBetweenCharacters) {
    const struct {
        const char* Name;
        std::string Text;
        size_t MaxBytes;
        size_t Bytes;
    } Cases[] = {
        {"short enough", "abc", 255, 3},
        {"nothing", "abc", 0, 0},
        {"CJK", "日本", 4, 3},
        {"CJK, no room for one", "日本", 2, 0},
        {"an accent is not cut from its letter", "ae" + Acute, 2, 1},
        {"a first cluster longer than the room: between code points", "e" + Acute, 2, 1},
        {"255 bytes of four-byte emoji", Repeat(Grinning, 64), 255, 252},
        {"skin-toned emoji", Repeat(ThumbsUp + SkinTone, 32), 255, 248},
        {"only combining marks", Repeat(Acute, 200), 255, 254},
        {"invalid bytes", "\xFF\xFF\xFF", 2, 2},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const size_t Bytes = FitBytes(C.Text, C.MaxBytes);
        EXPECT_EQ(Bytes, C.Bytes);
        // Reads as an implication: a valid text must stay valid after the cut. The row of invalid
        // bytes is exempt, since its prefix cannot be valid.
        EXPECT_TRUE(!IsValidUtf8(C.Text) || IsValidUtf8(C.Text.substr(0, Bytes)));
    }
}

// Start is the byte offset where the cluster ending at Pos begins, and 0 stays 0. The flags show
// why going back one code point is not enough: from 17 that would land on 13, in the middle of the
// second flag, while its cluster starts at 9.
TEST(Graphemes, PrevGraphemeFindsTheStartOfTheClusterBefore) {
    const struct {
        std::string Text;
        size_t Pos;
        size_t Start;
    } Cases[] = {
        {"abc", 0, 0},
        {"abc", 2, 1},
        {"a日", 4, 1},
        {"a日", 1, 0},
        {"e" + Acute + "x", 3, 0},
        {"e" + Acute + "x", 4, 3},
        {"x" + Family, 19, 1},
        {"x" + FlagJp + FlagFr, 17, 9},
        {"ab", 9, 1},  // past the end: the last cluster
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text + " at " + std::to_string(C.Pos));
        EXPECT_EQ(PrevGrapheme(C.Text, C.Pos), C.Start);
    }
}

}  // namespace
}  // namespace tui
