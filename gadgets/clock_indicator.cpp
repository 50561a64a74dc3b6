// TClockIndicator and TwoDigits.
#include <picklist/gadgets/clock_indicator.h>
#include <picklist/platform/system/os_services.h>

namespace tui {

namespace {
// Keeps a text copy of the time and redraws it when the seconds have moved far enough. Update does
// the reading, comparing and storing, and Draw paints the stored text, so a redraw from elsewhere
// never reads the clock.
constexpr size_t MaxClockText = 10;
}  // namespace

TClockIndicator::TClockIndicator(const TRect& Bounds)
    : TView(Bounds), ShownTime{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF} {}

void TClockIndicator::Draw() {
    auto Color = uint8_t(GetColor(2));
    TDrawBuffer B;
    B.MoveChar(0, ' ', Color, Size.X);
    B.MoveStr(0, ClockText, Color);
    WriteLine(0, 0, Size.X, 1, B);
}

std::string TClockIndicator::FormatTime(uint16_t Hour, uint16_t Minute, uint16_t Second) const {
    return TwoDigits(Hour) + ":" + TwoDigits(Minute) + ":" + TwoDigits(Second);
}

void TClockIndicator::Update() {
    TTimeOfDay Now = Os().TimeOfDay();
    // The cast wraps the difference, so a new minute counts as a change: from 59 to 0 gives 65477,
    // not -59.
    if (uint16_t(Now.Second - ShownTime.Second) < Interval) return;
    ShownTime.Hour = Now.Hour;
    ShownTime.Minute = Now.Minute;
    ShownTime.Second = Now.Second;
    ClockText = FormatTime(Now.Hour, Now.Minute, Now.Second).substr(0, MaxClockText);
    DrawView();
}

std::string TwoDigits(uint16_t N) {
    std::string Digits = std::to_string(N);
    return N < 10 ? "0" + Digits : Digits;
}

}  // namespace tui
