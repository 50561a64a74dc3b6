// Screen cells: every cluster kept whole, however long, and equal texts in equal cells.
#include <gtest/gtest.h>

#include <string>

#include <picklist/platform/terminal/screen_cell.h>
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

TEST(ScreenCell, AClusterTooLongForAnyCellIsReplacedWhole) {
    std::string Marks = "a";
    for (int I = 0; I < 40; ++I) Marks += "\u0301";
    const TScreenCell Cell(Marks, 7);
    EXPECT_EQ(Cell.Text(), "\uFFFD");
    EXPECT_FALSE(Cell.IsWide());
}

}  // namespace
}  // namespace tui
