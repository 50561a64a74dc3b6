// The console text output: where the program's result lines go, and the painter that puts
// them on a screen of cells when standard output is the terminal the user interface runs on.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/terminal/driver.h>

namespace tui {

// Cols x Rows cells, row-major.
struct TUI_API TCellGrid {
    std::span<TScreenCell> Cells;
    int Cols = 0;
    int Rows = 0;
};

// Paints UTF-8 text on a grid at a text cursor, the way a text console does: each character
// takes its columns with attribute 0x07, a row too full for the next character wraps to the
// next, and moving past the bottom row scrolls the whole grid up by one row.
class TUI_API TConsolePainter {
public:
    void Write(const TCellGrid& Grid, std::string_view Text);
    // To the start of the next row.
    void LineEnd(const TCellGrid& Grid);

    // The text cursor. X == Cols: the row is full and the next code wraps. A cursor outside a
    // smaller grid is pulled into it before painting.
    int X = 0;
    int Y = 0;

private:
    void ScrollUp(const TCellGrid& Grid);
};

// A screen the console paints on; the application provides it (the platform knows no views).
class TUI_API TConsoleScreen {
public:
    virtual ~TConsoleScreen() = default;
    // The cells to paint on now; an empty grid while there is none.
    virtual TCellGrid Cells() = 0;
    // Sends the painted cells to the terminal.
    virtual void Show() = 0;
};

// Result lines of UTF-8 text. Each goes out as the screen shows it (DisplayText), so a line
// stays one line and carries no control code whatever it holds; only the line end that
// WriteLine adds is a real "\n". The kept lines change only while the signals that can come
// from outside are blocked, so that a handler may read them (Finish).
class TUI_API TConsoleOutput {
public:
    enum class TMode : uint8_t {
        Stream,  // a file, a pipe or another terminal: each line is written at once
        Screen,  // the controlling terminal: lines are painted and kept (WriteKept, Finish)
    };
    // Screen when Fd is the controlling terminal, else Stream.
    static TMode ModeOf(int Fd);

    // The mode is found from Fd at the first line.
    explicit TConsoleOutput(int AFd);
    TConsoleOutput(int AFd, TMode AMode);
    // Writes the lines still kept (the terminal has been left by then, see Console()).
    ~TConsoleOutput();
    TConsoleOutput(const TConsoleOutput&) = delete;
    TConsoleOutput& operator=(const TConsoleOutput&) = delete;

    // Text and a line end. Stream: written to Fd now (once a reader went away, the text is
    // dropped quietly and the program goes on). Screen: painted on the screen, if one is
    // attached, and kept.
    void WriteLine(std::string_view Text);
    // Shows the lines painted so far (Screen); called once a batch of lines is complete.
    void Flush();
    // Writes the kept lines to Fd and forgets them. Only once the user interface has left
    // the terminal, so that the lines land in its scrollback.
    void WriteKept();
    // Async-signal-safe, for the terminal driver's restore (its shutdown, a signal handler, a
    // fatal error): writes the kept lines unless an earlier Finish did; from then on no kept
    // line is written.
    void Finish();
    // Not owned; null detaches.
    void SetScreen(TConsoleScreen* AScreen) { Screen = AScreen; }
    TMode Mode();
    // The error number of the first write to Fd that failed for another reason than a reader
    // that went away (ENOSPC on a full disk, EIO ...); 0 while there was none.
    int WriteError() const { return Failure; }

private:
    // Writes Bytes unless the reader went away; false when it went away just now (the write
    // raised SIGPIPE).
    bool Send(std::string_view Bytes);
    void NoteFailure(int Error);

    int Fd;
    bool ModeKnown;
    TMode FoundMode;
    TConsoleScreen* Screen = nullptr;
    TConsolePainter Painter;
    std::string Kept;  // UTF-8 of the lines not yet written to Fd (Screen)
    std::atomic<bool> Finished{false};
    std::atomic<bool> ReaderGone{false};  // EPIPE: nothing more is written
    std::atomic<int> Failure{0};
};

// The console on standard output: the scoped override if one is installed, else the program's
// own. The program's own outlives every exit handler registered once main has begun, so its
// kept lines are written after the terminal has been restored on exit.
TUI_API TConsoleOutput& Console();

// Console().Finish(), in the shape of a restore hook: the terminal driver's after-restore hook,
// so that the kept lines also follow the restore on a termination or crash signal.
TUI_API void FinishConsole();

// Installs Fake for its lifetime and puts the previous console back afterwards.
class TUI_API TScopedConsoleOutput {
public:
    explicit TScopedConsoleOutput(TConsoleOutput& Fake);
    ~TScopedConsoleOutput();
    TScopedConsoleOutput(const TScopedConsoleOutput&) = delete;
    TScopedConsoleOutput& operator=(const TScopedConsoleOutput&) = delete;

private:
    TConsoleOutput* Previous;
};

}  // namespace tui
