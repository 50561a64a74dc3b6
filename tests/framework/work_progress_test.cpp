// TWorkProgress on the headless screen: when the box shows, how often it draws, what it says,
// the input it reads, and the screen it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <picklist/framework/program/work_progress.h>
#include <picklist/testkit/test_app.h>

namespace tui {
namespace {

class WorkProgressTest : public ::testing::Test {
protected:
    std::vector<std::string> Screen() {
        std::vector<std::string> Rows;
        for (int Y = 0; Y < 25; ++Y) Rows.push_back(T.Row(Y));
        return Rows;
    }
    // The row of the last frame shown that holds Text, or -1.
    int ShownRowWith(const std::string& Text) {
        for (int Y = 0; Y < 25; ++Y) {
            if (T.Driver.RowText(Y).find(Text) != std::string::npos) return Y;
        }
        return -1;
    }

    test::TTestApp<> T;
};

TEST(GroupedDigitsTest, ThreeDigitsAGroup) {
    const struct {
        uint64_t N;
        const char* Text;
    } Cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1,000"},
                 {350000, "350,000"},
                 {1234567, "1,234,567"},
                 {18446744073709551615u, "18,446,744,073,709,551,615"}};
    for (const auto& C : Cases) EXPECT_EQ(GroupedDigits(C.N), C.Text);
}

TEST_F(WorkProgressTest, QuickWorkShowsNothingAndLeavesTheInputAlone) {
    const std::vector<std::string> Before = Screen();
    const int Flushes = T.Driver.FlushCount();
    T.Key(kbEsc);
    {
        TWorkProgress Progress("Reading files\u2026");
        for (int I = 0; I < 24; ++I) {
            T.Driver.AdvanceMs(10);
            EXPECT_TRUE(Progress.Step(I));
        }
    }
    EXPECT_EQ(T.Driver.FlushCount(), Flushes);
    EXPECT_EQ(T.Driver.PendingInput(), 1u) << "Esc typed ahead stays for the program";
    EXPECT_EQ(Screen(), Before);
}

TEST_F(WorkProgressTest, LongWorkShowsACentredCountAFewTimesASecond) {
    const std::vector<std::string> Before = Screen();
    {
        TWorkProgress Progress("Reading files\u2026");
        const int Flushes = T.Driver.FlushCount();
        std::vector<std::string> Shown;  // the count line of each frame
        int Frames = Flushes;
        for (uint64_t Done = 0; Done <= 200000; Done += 1000) {  // 10 ms apart: 2 s of work
            EXPECT_TRUE(Progress.Step(Done));
            if (T.Driver.FlushCount() != Frames) {
                Frames = T.Driver.FlushCount();
                const int Y = ShownRowWith("Reading files");
                ASSERT_GE(Y, 0);
                Shown.push_back(T.Driver.RowText(Y));
            }
            T.Driver.AdvanceMs(10);
        }
        // Shown at 250 ms, then every 200 ms.
        EXPECT_EQ(Frames - Flushes, 9);
        ASSERT_EQ(Shown.size(), 9u);
        EXPECT_NE(Shown.front().find("      Reading files\u2026 25,000      "), std::string::npos);
        EXPECT_NE(Shown.back().find("      Reading files\u2026 185,000      "), std::string::npos);
        // In a 36 x 6 box centred on the desktop, the count centred by columns on its second
        // row, the hint below it.
        EXPECT_EQ(ShownRowWith("Reading files"), 11);
        EXPECT_EQ(T.Driver.At(28, 11).Text(), " ");
        EXPECT_EQ(T.Driver.At(29, 11).Text(), "R");
        EXPECT_EQ(T.Driver.At(50, 11).Text(), "0");
        EXPECT_EQ(T.Driver.At(51, 11).Text(), " ");
        EXPECT_EQ(ShownRowWith("Esc stops"), 12);
    }
    EXPECT_EQ(Screen(), Before) << "the box is gone and the views under it drawn again";
}

TEST_F(WorkProgressTest, EscStopsTheWorkAndTheInputAfterItStays) {
    TWorkProgress Progress("Counting");
    T.Driver.AdvanceMs(300);
    T.Key(test::CharKey('a'));  // while the box shows, other keys go
    EXPECT_TRUE(Progress.Step(1));
    EXPECT_EQ(T.Driver.PendingInput(), 0u);
    T.Key(kbEsc);
    T.Key(kbEnter);
    EXPECT_FALSE(Progress.Step(2));
    EXPECT_TRUE(Progress.Stopped());
    EXPECT_EQ(T.Driver.PendingInput(), 1u) << "Enter waits for the program";
    T.Driver.AdvanceMs(300);
    EXPECT_FALSE(Progress.Step(3)) << "stopped for good";
}

TEST_F(WorkProgressTest, ANewScreenSizeIsFollowedWhileTheBoxShows) {
    TWorkProgress Progress("Counting");
    T.Driver.AdvanceMs(300);
    EXPECT_TRUE(Progress.Step(1));
    T.Driver.Resize(100, 30);
    T.Driver.AdvanceMs(300);
    EXPECT_TRUE(Progress.Step(2));
    EXPECT_EQ(T.App->Size, (TPoint{100, 30}));
}

}  // namespace
}  // namespace tui
