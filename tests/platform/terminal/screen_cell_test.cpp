// Screen cells: every cluster kept whole, however long, and equal texts in equal cells.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <picklist/platform/terminal/screen_cell.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {
namespace {

TEST(ScreenCell, KeepsWholeClusters) {
    const std::string Family = "👨\u200D👩\u200D👧";
    const std::string Kiss = "👩🏻\u200D❤️\u200D💋\u200D👨🏼";
    const std::string Scotland = "🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F";
    for (const std::string& Cluster :
         {std::string("a"), std::string("é"), Family, Kiss, Scotland}) {
        SCOPED_TRACE(Cluster);
        const TScreenCell Cell(Cluster, 0x1E);
        EXPECT_EQ(Cell.Text(), DisplayText(Cluster));
        EXPECT_TRUE(Cell == TScreenCell(Cluster, 0x1E)) << "the same text, the same cell";
        EXPECT_FALSE(Cell == TScreenCell(Cluster, 0x1F));
    }
    EXPECT_FALSE(TScreenCell(Family, 7) == TScreenCell(Kiss, 7));
}

// Every fully qualified emoji sequence of Unicode's own list is one cluster, two columns wide,
// and a cell keeps it whole: its text is the sequence itself.
TEST(ScreenCell, KeepsEveryEmojiSequenceWhole) {
    const char* Path = "/usr/share/unicode/emoji/emoji-test.txt";
    std::ifstream File(Path);
    ASSERT_TRUE(File) << Path << " is missing; it comes with the Debian package unicode-data";
    int Sequences = 0;
    for (std::string Line; std::getline(File, Line);) {
        const size_t Semicolon = Line.find(';');
        if (Line.empty() || Line[0] == '#' || Line.find("; fully-qualified") == std::string::npos)
            continue;
        std::istringstream Fields(Line.substr(0, Semicolon));
        std::string Emoji;
        for (std::string Field; Fields >> Field;)
            AppendUtf8(Emoji, char32_t(std::stoul(Field, nullptr, 16)));
        const TGrapheme G = NextGrapheme(Emoji);
        ASSERT_EQ(G.Length, Emoji.size()) << Line;
        EXPECT_EQ(G.Width, 2) << Line;
        const TScreenCell Cell(Emoji, 7);
        ASSERT_EQ(Cell.Text(), Emoji) << Line;
        ++Sequences;
    }
    EXPECT_GT(Sequences, 3000);
}

TEST(ScreenCell, AClusterTooLongForAnyCellIsReplacedWhole) {
    std::string Marks = "a";
    for (int I = 0; I < 40; ++I) Marks += "\u0301";
    const TScreenCell Cell(Marks, 7);
    EXPECT_EQ(Cell.Text(), "\uFFFD");
    EXPECT_FALSE(Cell.IsWide());
}

}  // namespace
}  // namespace tui
