// Grapheme clusters and widths: boundaries, columns, the screen form and the safe cuts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <picklist/platform/text/graphemes.h>

namespace tui {
namespace {

// N copies of S.
std::string Repeat(std::string_view S, int N) {
    std::string R;
    for (int I = 0; I < N; ++I) R += S;
    return R;
}

const std::string ThumbsUp = "\xF0\x9F\x91\x8D";  // U+1F44D
const std::string SkinTone = "\xF0\x9F\x8F\xBD";  // U+1F3FD
const std::string Joiner = "\xE2\x80\x8D";        // U+200D
const std::string Family = "\xF0\x9F\x91\xA8" + Joiner + "\xF0\x9F\x91\xA9" + Joiner +
                           "\xF0\x9F\x91\xA7";                  // man, woman, girl
const std::string FlagJp = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";  // J P regional indicators
const std::string FlagFr = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
const std::string Override = "\xE2\x80\xAE";        // U+202E right-to-left override
const std::string ZeroWidthSpace = "\xE2\x80\x8B";  // U+200B
const std::string Acute = "\xCC\x81";               // U+0301 combining acute
const std::string Grinning = "\xF0\x9F\x98\x80";    // U+1F600, four bytes

struct TClusterCase {
    const char* Name;
    std::string Text;
    std::vector<size_t> Lengths;  // of each cluster, in order
    std::vector<int> Widths;
};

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
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::vector<size_t> Lengths;
        std::vector<int> Widths;
        int Sum = 0;
        ForEachGrapheme(C.Text, [&](std::string_view Cluster, const TGrapheme& G) {
            EXPECT_EQ(Cluster.size(), G.Length);
            Lengths.push_back(G.Length);
            Widths.push_back(G.Width);
            Sum += G.Width;
        });
        EXPECT_EQ(Lengths, C.Lengths);
        EXPECT_EQ(Widths, C.Widths);
        EXPECT_EQ(TextWidth(C.Text), Sum);
    }
}

TEST(Graphemes, SequencesOfSeveralVisiblePartsAreComplex) {
    EXPECT_TRUE(NextGrapheme(ThumbsUp + SkinTone).Complex);
    EXPECT_TRUE(NextGrapheme(Family).Complex);
    EXPECT_TRUE(NextGrapheme(FlagJp).Complex);
    EXPECT_TRUE(NextGrapheme(SkinTone).Complex) << "a blank and the skin tone";
    EXPECT_FALSE(NextGrapheme("日").Complex);
    EXPECT_FALSE(NextGrapheme(Acute).Complex) << "a blank and an invisible mark";
    EXPECT_FALSE(NextGrapheme("e" + Acute).Complex);
}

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
        {"a lone leading jamo", "\xE1\x84\x80" + ZeroWidthSpace + "\xEA\xB0\x80",
         "\xEF\xBF\xBD\xEA\xB0\x80"},
        {"a vowel jamo after a syllable", "\xEA\xB0\x80" + ZeroWidthSpace + "\xE1\x85\xA1",
         "\xEA\xB0\x80\xEF\xBF\xBD"},
        {"a composed syllable", "\xE1\x84\x80\xE1\x85\xA1", "\xE1\x84\x80\xE1\x85\xA1"},
        {"C0 and DEL as PC symbols", "\x01\x1B\x7F", "☺←⌂"},
        {"C1 as U+FFFD", "\xC2\x85", "\xEF\xBF\xBD"},
        {"invalid bytes as U+FFFD", "a\xFF\xC3", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Shown = DisplayText(C.Text);
        EXPECT_EQ(Shown, C.Shown);
        EXPECT_TRUE(IsValidUtf8(Shown));
        EXPECT_EQ(TextWidth(Shown), TextWidth(C.Text)) << "the same columns";
    }
}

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
        int Width = -1;
        EXPECT_EQ(FitWidth(C.Text, C.MaxWidth, &Width), C.Bytes);
        EXPECT_EQ(Width, C.Width);
    }
}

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
        EXPECT_TRUE(!IsValidUtf8(C.Text) || IsValidUtf8(C.Text.substr(0, Bytes)));
    }
}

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
