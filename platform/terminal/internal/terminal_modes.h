// The terminal state that the driver changes: the questions that find it out at the start, the
// answers, and the bytes that set it and put it back.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/terminal/internal/input_decoder.h>

namespace tui {

// The start asks the terminal for the state of each private mode that the program changes
// (DECRQM), for the cursor style (DECRQSS) and for the level of modifyOtherKeys (XTQMODKEYS),
// all before it changes anything. The exit puts back what was reported; a mode that the
// terminal did not report on goes to its documented default, one that it reported as unknown
// to it is left alone. Nothing is sent that a terminal could take for something else (no
// XTSAVE or XTRESTORE, which some take for a cursor save and a scroll region that homes the
// cursor). The answers are kept in atomics: the exit sequence is made in signal handlers too.
class TUI_API TTerminalModes {
public:
    TTerminalModes() { Forget(); }

    // The questions, each answered before the device attributes that the driver asks for
    // after its own modes. Without StatusString the cursor style is not asked for: GNU screen
    // shows a DCS string's text, and the cursor style then goes back to its default.
    static std::string_view Queries(bool StatusString);
    // Alternate screen, hidden cursor, no autowrap.
    static std::string_view ScreenModes();
    // Hidden cursor, no autowrap: for a band of rows of the normal screen (see SetBand).
    static std::string_view BandModes();
    // Press/release and drag reports in SGR form, and off again.
    static std::string_view MouseOn();
    static std::string_view MouseOff();
    // Bracketed paste, Alt as an ESC prefix, modified keys reported (modifyOtherKeys 2).
    static std::string_view KeyModes();

    // Takes the answers that the decoder has seen so far.
    void Take(const TInputDecoder& Decoder);
    // Forgets every answer (a new terminal).
    void Forget();
    // Band mode: the program owns the bottom rows of the normal screen from the 0-based row
    // Top, and the shell's next line goes on row Anchor, or, where that is unknown (-1),
    // where the cursor was saved (DECSC). The exit then clears from Top down, puts the cursor
    // on that line, and leaves the alternate screen as it is. Top -1: the whole screen.
    void SetBand(int Top, int Anchor) {
        BandTop = Top;
        BandAnchor = Anchor;
    }

    // Writes into Buffer (ClearCapacity bytes) what erases the screen from the first column of
    // the 0-based row Row down; returns the bytes. Never an erase from the home position, which
    // GNU screen and tmux take for a clear screen and keep the screen in their history first.
    // Async-signal-safe.
    static constexpr size_t ClearCapacity = 32;
    static size_t ClearFrom(int Row, char* Buffer);

    static constexpr size_t ExitCapacity = 320;
    // Writes into Buffer (ExitCapacity bytes) what sets everything back: the keyboard flags
    // popped when PopKeyboard, the screen (in band mode the band) cleared in the default colours
    // before the alternate screen is left. Returns the bytes. Async-signal-safe.
    size_t Exit(char* Buffer, bool PopKeyboard) const;

private:
    static constexpr int Unknown = -1;
    std::atomic<int> States[8];  // per mode of the table, as reported (DECRPM)
    std::atomic<int> CursorStyle{Unknown};
    std::atomic<int> OtherKeys{Unknown};
    std::atomic<int> BandTop{-1};
    std::atomic<int> BandAnchor{-1};
};

}  // namespace tui
