// TWorkProgress: long work on the program's thread counts what it has done; once it has taken
// a while a small box over the desktop shows the count, and Esc stops the work.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

class TDialog;
class TProgressLines;

// Work that has gone on this long shows its box.
constexpr uint64_t ProgressDelayMs = 250;
// The box shows a new count at most this often.
constexpr uint64_t ProgressRedrawMs = 200;

// Times the work by the screen driver's clock, from construction. Without a program or a
// driver it only counts: nothing shows and nothing stops the work.
class TUI_API TWorkProgress {
public:
    // ALabel says what the work does ("Reading files…"); the count follows it.
    explicit TWorkProgress(std::string_view ALabel);
    // Takes the box away; the views under it draw again.
    ~TWorkProgress();
    TWorkProgress(const TWorkProgress&) = delete;
    TWorkProgress& operator=(const TWorkProgress&) = delete;

    // Done items so far. Once the work has taken ProgressDelayMs the box shows them, and new
    // counts at most every ProgressRedrawMs; while the box shows, the input is read: Esc
    // stops the work (the input after it stays queued), a new screen size or a redraw is
    // followed, anything else is dropped. False once the work is stopped, and from then on.
    bool Step(uint64_t Done);
    bool Stopped() const { return Stop; }

private:
    void Show();
    void ReadInput();

    std::string Label;
    uint64_t Start = 0;
    uint64_t Drawn = 0;  // when the box last showed a count
    TDialog* Box = nullptr;
    TProgressLines* Lines = nullptr;  // a subview of Box
    bool Stop = false;
};

// N with its digits in groups of three: 1234567 is "1,234,567".
TUI_API std::string GroupedDigits(uint64_t N);

}  // namespace tui
