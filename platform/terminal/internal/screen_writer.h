// The screen writer: frames of cells in, the terminal bytes that show them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <picklist/platform/export.h>
#include <picklist/platform/terminal/driver.h>

namespace tui {

// Turns the difference between two frames into terminal output: only changed cells, cursor
// moves only where the next changed cell is not under the cursor (or rewriting the cells in
// between is shorter), the shortest move from where the cursor stands, colours only where
// they change (CSI 0;fg;bg m, or CSI fg m / CSI bg m when one half changes), and runs of
// blanks erased (CSI n X) where that is shorter than writing them. It assumes autowrap is off
// and output processing too (a line feed only moves down), and tracks the terminal's
// attribute and cursor between calls. Pure: it only appends to strings.
//
// A character whose width terminals disagree about (a Complex cell) is written over its cells
// blanked first, so that a terminal drawing it narrower leaves no stale cell; the cursor is
// placed absolutely after it, and every cell it may have reached (TerminalReach) is drawn
// afresh. Where that reach would pass the last column it goes out as its NarrowStandIn, which
// no terminal wraps or draws past the edge.
//
// Colours go out in the 16-colour forms (30-37 and 90-97, 40-47 and 100-107), as 24-bit
// colours of the classic VGA values (38;2;r;g;b and 48;2;r;g;b; black and white by their
// 256-colour cube index), as the entries of the 256-colour palette nearest to those values
// (38;5;n and 48;5;n), or in the Linux console's forms (30-37 with 1 or 22 for the
// brightness, which 90-97 would leave set).
class TUI_API TScreenWriter {
public:
    struct TOptions {
        bool BrightBackgrounds = true;  // false: backgrounds 8-15 shown as 0-7 (Linux console)
        // The terminal erases cells in the current background colour; false: blanks are
        // always written.
        bool BackgroundErase = true;
        bool Console = false;     // Linux console: brightness by 1 and 22, glyphs of its fonts
        bool TrueColour = false;  // 24-bit colours; ignored on the console
        // The 256-colour palette's entries nearest to the VGA values, which do not depend on
        // the terminal's own choice for the 16 colours; ignored with TrueColour or the console.
        bool Palette256 = false;
        // The terminal's row that shows the frame's first: a frame below other lines.
        int TopRow = 0;
    };

    TScreenWriter();
    explicit TScreenWriter(TOptions AOptions);

    // Appends what turns a terminal showing Old into New; both hold Cols x Rows cells, row by
    // row. An Old of another size (empty, say) or a new screen size repaints every cell.
    void Render(const std::vector<TScreenCell>& Old, const std::vector<TScreenCell>& New, int Cols,
                int Rows, std::string& Out);
    // Appends what shows the cursor at (X, Y) in the underline shape, or the block shape when
    // Insert, or hides it; only what differs from the last call.
    void PlaceCursor(int X, int Y, bool Visible, bool Insert, std::string& Out);
    // Appends what hides the cursor and moves it to (X, Y), only what differs from the last
    // call; Y may be negative, a row of the terminal above the frame (see TOptions::TopRow).
    void ParkCursor(int X, int Y, std::string& Out);
    // The frames from now on show from the terminal's row Row (see TOptions::TopRow).
    void SetTopRow(int Row) { Options.TopRow = Row; }
    // Forgets what the terminal shows (after a suspend or resize): the next Render repaints
    // everything and sets every attribute and cursor state afresh.
    void Invalidate();

private:
    enum class TCursorState : uint8_t { Unknown, Hidden, Shown };

    void WriteRowChanges(const TScreenCell* Old, const TScreenCell* New, int Y, std::string& Out);
    // Whether the character at X must be written: it changed, or it lies before Redo.
    bool Due(const TScreenCell* Old, const TScreenCell* New, int X, int Redo) const;
    // The cells from X that an erase should blank instead of writing them: the blanks of
    // X's attribute up to the last one due, when erasing them is shorter; else 0.
    int ErasableRun(const TScreenCell* Old, const TScreenCell* New, int X, int Redo) const;
    void MoveNear(const TScreenCell* Row, int X, int Y, std::string& Out);
    void MoveTo(int X, int Y, std::string& Out);
    std::string MoveSequence(int X, int Y) const;
    // Whether the character at X shows the same in both frames.
    bool UnitSame(const TScreenCell* Old, const TScreenCell* New, int X) const;
    // The columns of the character at X of Row: 2 for a whole wide character, else 1.
    int UnitWidth(const TScreenCell* Row, int X) const;
    // Writes the character at X of Row where the cursor stands.
    void WriteUnit(const TScreenCell* Row, int X, std::string& Out);
    // Writes the Complex character at X of Row; returns the end of the cells to draw afresh.
    int WriteDisputed(const TScreenCell* Row, int X, std::string& Out);
    void SetAttr(uint8_t Wanted, std::string& Out);
    // The parameters of foreground Next after foreground Before (-1: just reset).
    void AppendForeground(int Next, int Before, std::string& Out) const;
    void AppendBackground(int Next, std::string& Out) const;
    uint8_t AsShown(uint8_t CellAttr) const;

    TOptions Options;
    int ScreenCols = 0;  // the size of the last Render; 0 makes the next Render a full repaint
    int ScreenRows = 0;
    int Attr = -1;     // the terminal's current attribute as shown, -1 unknown
    int CursorX = -1;  // -1 unknown, also after a write into the last column
    int CursorY = -1;  // -1 unknown
    TCursorState Cursor = TCursorState::Unknown;
    int Shape = -1;  // the cursor shape parameter last sent (2 block, 4 underline), -1 unknown
};

}  // namespace tui
