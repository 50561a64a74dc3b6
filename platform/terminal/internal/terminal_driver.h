// The driver on the controlling terminal: raw mode and modes, decoded input, diffed output,
// resize, suspend and resume, and the restore of the terminal on every way out.
#pragma once

#include <termios.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <picklist/platform/export.h>
#include <picklist/platform/system/internal/file_descriptor.h>
#include <picklist/platform/terminal/driver.h>
#include <picklist/platform/terminal/internal/input_decoder.h>
#include <picklist/platform/terminal/internal/screen_writer.h>

namespace tui {

using TRestoreHook = void (*)();

// Runs after the restore by Shutdown (and the destructor), RestoreTerminal, std::terminate and
// the handler of a termination or crash signal (so it must be async-signal-safe); not after
// the restore from exit. Stays set from one driver to the next; null removes it.
TUI_API void SetAfterRestoreHook(TRestoreHook Hook);

// Async-signal-safe: puts the terminal that a driver owns back as it was, once, and runs the
// after-restore hook; for a program's own way out (its fatal error) before it writes to it.
TUI_API void RestoreTerminal();

// Only one can own the terminal at a time. The terminal is restored by Shutdown, the
// destructor, exit, std::terminate (an uncaught exception in any thread) and the termination
// and crash signals, whichever comes first, and only once. The handlers of std::terminate and
// of the signals hand on to the ones that were installed before them.
class TUI_API TTerminalDriver : public TDriver {
public:
    struct TOptions {
        // The handlers of the signals (termination, crash, stop, continue, resize) and of
        // std::terminate. Without them the program keeps its own dispositions, a resize is
        // found when the size is read at each wake of Poll (at least ten times a second), and the
        // terminal is restored only by Shutdown, the destructor and exit.
        bool Handlers = true;
        // Band mode: the program owns only the bottom BandRows rows of the terminal (with
        // BandPercent that percentage of its rows, at least one), on the normal screen below
        // what was there, which stays; the start scrolls the earlier output up where the band
        // needs the room, the exit clears the band and puts the cursor on the line it was on,
        // the anchor. After a resize the band's old rows go, wherever the terminal moved
        // them, and the band takes the new bottom rows, the earlier output scrolled up where
        // it would be under them. The terminal's cursor stays hidden at the start of the
        // band's first row, or in GNU screen of the anchor's line: terminals move it with its
        // line as they grow, shrink or wrap lines anew, so their answer to where it is (asked
        // at the start and after each resize and resume) tells where the anchor went, and all
        // below the anchor is the band's. A terminal that does not answer is taken to keep
        // its bottom rows in place, and the cursor goes back where the start saved it. 0: the
        // whole screen, on the alternate screen.
        int BandRows = 0;
        bool BandPercent = false;
    };

    // Takes over /dev/tty. Without a usable terminal (none, not a terminal, TERM unset or
    // "dumb", size unknown) returns null with one line in Error and leaves the terminal alone.
    static std::unique_ptr<TTerminalDriver> Open(std::string& Error, TOptions Options);
    static std::unique_ptr<TTerminalDriver> Open(std::string& Error) { return Open(Error, {}); }
    ~TTerminalDriver() override;
    TTerminalDriver(const TTerminalDriver&) = delete;
    TTerminalDriver& operator=(const TTerminalDriver&) = delete;

    int Columns() const override { return Cols; }
    // The band's rows in band mode.
    int Rows() const override { return Options.BandRows > 0 ? BandHeight() : RowCount; }
    // A frame whose cell count does not match the size is stale (a Resize record is queued)
    // and is not shown.
    void Flush(const std::vector<TScreenCell>& Cells, int CursorX, int CursorY, bool CursorVisible,
               bool Insert) override;
    // Returns a Resize record after the terminal changed size and a Redraw record after a
    // resume; either way the next frame is sent in full.
    bool Poll(TInputRecord& Out, int TimeoutMs) override;
    // Records queued, or bytes or a signal waiting on the terminal.
    bool InputPending() override { return Active && (!Queued.empty() || InputWaiting()); }
    uint64_t NowMs() override;
    void Shutdown() override;

private:
    TTerminalDriver(TFileDescriptor ATty, TFileDescriptor AWakeRead, TFileDescriptor AWakeWrite,
                    int ACols, int ARows, bool ALinuxConsole, TOptions AOptions);

    void Start(const termios& Saved);
    bool TakeQueued(TInputRecord& Out);
    void Wait(int TimeoutMs);
    // The terminal has input (or an error) to read now.
    bool InputWaiting();
    void DrainWakeups();
    void ReadInput();
    void QueueDecoded();
    void RequestAllKeysAsEscapes();
    void AwaitAnswers();
    // Mouse reporting off for the rest of the session (also after a resume), 16 colours, the
    // next frame in full, and a band's cursor resting on its anchor.
    void AdaptToGnuScreen();
    // Reads the size again; true when it changed. In band mode the band moves with it unless
    // MoveTheBand is false.
    bool UpdateSize(bool MoveTheBand = true);
    int BandHeight() const;
    // The band's first row on the screen (0 in full-screen mode).
    int BandTop() const;
    // Band mode: the bytes that make room from the cursor's line down for the band, scrolling
    // the earlier output up as far as needed, and that ask where the cursor then stands: the
    // anchor, where the shell's next line goes (saved there too, for a terminal that does not
    // tell), and where it rests.
    std::string PlaceBand();
    // Takes the answer about the anchor; a terminal that does not give it (or, with
    // OrAttributes, answers the device attributes first) is not asked again.
    void FindAnchor(bool OrAttributes);
    // Reads input (keeping what it decodes) until the terminal's Count-th cursor position
    // report; false after a while without it or, with OrAttributes, once the device
    // attributes that were asked for after it are answered (a terminal answers in order).
    bool AwaitCursorReport(int Count, bool OrAttributes);
    // Where the terminal has the cursor now, as a 0-based row; false, Row left alone, where
    // it does not tell.
    bool AskCursorRow(int& Row);
    // After a size change: the band's rows cleared where the terminal has them now and the
    // band set at the new bottom.
    void MoveBand(int OldRows, int OldTop);
    // Where the hidden cursor is to rest in band mode. On the band's first row, fewer lines are
    // below it to outgrow the screen where the terminal wraps lines anew at a narrower width
    // (tmux then shows the last rows and puts a cursor whose line left the screen at the top).
    // GNU screen drops blank lines that it keeps in its history, such as those between the
    // anchor and the band: there it rests on the anchor's line.
    int ParkRow() const;
    // Takes the terminal's size; true when it changed.
    bool TakeNewSize();
    // The terminal has the size last taken (or does not tell its size).
    bool SizeIsCurrent() const;

    TFileDescriptor Tty;
    TFileDescriptor WakeRead;  // the self-pipe that signal handlers write to
    TFileDescriptor WakeWrite;
    int Cols;
    int RowCount;
    bool LinuxConsole;  // no bright backgrounds; the shift state comes from the kernel
    TOptions Options;
    bool CursorAnswers = true;  // the terminal answers where the cursor is
    bool AnchorKnown = false;   // band mode: the row of the shell's next line is known
    int Anchor = 0;             // that row, above the screen where negative
    int Parked = 0;             // band mode: the row the hidden cursor rests on
    bool ParkOnAnchor = false;  // band mode: it rests on the anchor's row (see ParkRow)
    int AnchorReport = 0;       // the number of the cursor position report that tells it
    bool Active = false;        // from Start until Shutdown
    bool FullRepaint = true;    // the next frame goes out whole
    uint64_t LastInputMs = 0;   // when the last byte came, to time out a held sequence
    uint64_t StartMs = 0;       // when the questions about the terminal's state went out
    TInputDecoder Decoder;
    TScreenWriter Writer;
    std::vector<TScreenCell> Shown;  // the frame on the terminal, empty when unknown
    std::deque<TInputRecord> Queued;
    std::vector<TInputRecord> Decoded;  // scratch for the decoder's output
    std::string Output;                 // scratch for the writer's output
};

}  // namespace tui
