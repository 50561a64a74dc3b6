// TClockIndicator: a one-row view that shows the time of day as HH:MM:SS; TwoDigits.
#pragma once

#include <cstdint>
#include <string>

#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// The words of a date-and-time record.
struct TUI_API TDateTime {
    uint16_t Year;
    uint16_t Month;
    uint16_t Day;
    uint16_t Hour;
    uint16_t Minute;
    uint16_t Second;
};

// Blank until the first Update; then redrawn once per change of the seconds value.
// No palette of its own: colour 2 of the owner (the normal menu-bar text).
class TUI_API TClockIndicator : public TView {
public:
    explicit TClockIndicator(const TRect& Bounds);

    void Draw() override;

    // The text shown for a time; Update keeps its first 10 characters.
    virtual std::string FormatTime(uint16_t Hour, uint16_t Minute, uint16_t Second) const;
    // Reads the time of day; when the seconds moved by Interval or more (modulo 65536) from
    // the ones shown, stores the new time and text and redraws.
    virtual void Update();

    uint8_t Interval = 1;
    TDateTime ShownTime;  // every word 0xFFFF until the first refresh; only H:M:S are written
    std::string ClockText;
};
using PClockIndicator = TClockIndicator*;

// N in decimal, with a leading "0" below 10 ("07", "42", "123").
TUI_API std::string TwoDigits(uint16_t N);

}  // namespace tui
