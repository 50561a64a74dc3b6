// TClockIndicator and TwoDigits: the text, the blank start, one redraw per change of seconds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <picklist/gadgets/clock_indicator.h>
#include <picklist/platform/system/os_services.h>
#include <picklist/testkit/test_app.h>

namespace tui {
namespace {

// Checks what the clock view shows and when it redraws, with the time of day under the test's
// control. A test sets Now in the fake services, calls Update on the view and reads the text back
// from the top row of the headless screen. The fixture installs the fake before it builds the app
// and the view, so the real time does not reach them. The view's fields and its draw counter tell
// what the screen alone cannot, such as a redraw with the same text.
class TFakeClock : public TOsServices {
public:
    TTimeOfDay TimeOfDay() override { return Now; }
    TTimeOfDay Now{12, 0, 0, 0};
};

// Counts its Draw calls.
class TCountingClock : public TClockIndicator {
public:
    using TClockIndicator::TClockIndicator;
    void Draw() override {
        ++Draws;
        TClockIndicator::Draw();
    }
    int Draws = 0;
};

class ClockTest : public ::testing::Test {
protected:
    ClockTest() { T.App->Insert(Clock); }
    std::string Shown() { return T.Row(0).substr(71); }

    // The order matters: UseFake refers to Fake, and the constructor puts Clock into T. Members
    // are destroyed in reverse, so the app ends while the fake is still installed.
    TFakeClock Fake;
    TScopedOsServices UseFake{Fake};
    test::TTestApp<> T;
    TCountingClock* Clock = new TCountingClock(TRect(71, 0, 80, 1));
};

TEST(TwoDigits, PadsBelowTenAndKeepsLongerNumbers) {
    const std::pair<uint16_t, const char*> Cases[] = {
        {0, "00"},  {7, "07"},  {9, "09"},    {10, "10"},
        {42, "42"}, {99, "99"}, {123, "123"}, {65535, "65535"},
    };
    for (const auto& [N, Text] : Cases) EXPECT_EQ(TwoDigits(N), Text) << N;
}

TEST(ClockFormat, TwoDigitsEachSeparatedByColons) {
    TClockIndicator Clock(TRect(0, 0, 9, 1));
    EXPECT_EQ(Clock.FormatTime(9, 5, 3), "09:05:03");
    EXPECT_EQ(Clock.FormatTime(0, 0, 0), "00:00:00");
    EXPECT_EQ(Clock.FormatTime(23, 59, 59), "23:59:59");
}

TEST_F(ClockTest, BlankUntilTheFirstUpdateWhichShowsTheTime) {
    // A reference, so Words reads the fields anew after Update. No real second equals 0xFFFF, so
    // the first Update finds a change even at second 0.
    const TDateTime& S = Clock->ShownTime;
    auto Words = [&S] {
        return std::vector<uint16_t>{S.Year, S.Month, S.Day, S.Hour, S.Minute, S.Second};
    };
    EXPECT_EQ(Words(), std::vector<uint16_t>(6, 0xFFFF));
    EXPECT_EQ(Clock->Interval, 1);
    EXPECT_EQ(Shown(), std::string(9, ' '));
    EXPECT_EQ(T.Attrs(0).substr(71), std::string(9, 'n'));
    Fake.Now = {9, 5, 3, 0};
    Clock->Update();
    EXPECT_EQ(Shown(), "09:05:03 ");
    EXPECT_EQ(T.Attrs(0).substr(71), std::string(9, 'n'));
    EXPECT_EQ(Words(), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, 9, 5, 3}));
}

TEST_F(ClockTest, RedrawsOncePerChangeOfTheSecondsOnly) {
    struct TStep {
        TTimeOfDay Now;
        int Passes;
        int DrawsAfter;  // counted from before the first step
        const char* Text;
    };
    const TStep Steps[] = {
        {{12, 0, 10, 0}, 5, 1, "12:00:10 "},
        {{12, 0, 10, 99}, 3, 1, "12:00:10 "},  // hundredths do not count
        {{12, 0, 11, 0}, 3, 2, "12:00:11 "},
        {{12, 0, 59, 0}, 1, 3, "12:00:59 "},
        {{12, 1, 0, 0}, 2, 4, "12:01:00 "},  // 59 to 0
        {{12, 2, 0, 0}, 2, 4, "12:01:00 "},  // only the seconds are compared
        {{12, 2, 1, 0}, 1, 5, "12:02:01 "},
        {{12, 2, 0, 0}, 1, 6, "12:02:00 "},  // backwards is a change too
    };
    // The steps build on one another, and DrawsAfter is a running total. At 12:02:00 the seconds
    // are 0 as they were at 12:01:00, so the total stays 4 and the old minute stays on the screen.
    int Before = Clock->Draws;
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Text);
        Fake.Now = S.Now;
        for (int I = 0; I < S.Passes; ++I) Clock->Update();
        EXPECT_EQ(Clock->Draws - Before, S.DrawsAfter);
        EXPECT_EQ(Shown(), S.Text);
    }
}

TEST_F(ClockTest, KeepsTheFirstTenCharactersOfALongerFormat) {
    class TLongClock : public TClockIndicator {
    public:
        using TClockIndicator::TClockIndicator;
        std::string FormatTime(uint16_t, uint16_t, uint16_t) const override {
            return "0123456789ABC";
        }
    };
    // Eleven columns wide, one more than the ten characters kept: the blank last column shows that
    // the text was cut, not merely clipped by the view.
    auto* Long = new TLongClock(TRect(60, 0, 71, 1));
    T.App->Insert(Long);
    Long->Update();
    EXPECT_EQ(Long->ClockText, "0123456789");
    EXPECT_EQ(T.Row(0).substr(60, 11), "0123456789 ");
}

}  // namespace
}  // namespace tui
