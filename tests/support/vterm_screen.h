// libvterm as an outside terminal for tests: what the screen writer sends, replayed in it, and
// its grid compared with the frame that was meant.
#pragma once

#include <vterm.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/platform/terminal/screen_cell.h>

namespace tui::test {

// A libvterm screen set up as the terminal driver sets up a terminal: autowrap off.
class TVterm {
public:
    TVterm(int ACols, int ARows);
    TVterm(const TVterm&) = delete;  // libvterm holds the address of Answers
    TVterm& operator=(const TVterm&) = delete;
    void Write(std::string_view Bytes);
    // A new size, as libvterm takes it: without a history, lines that a shrink scrolls off the
    // top are gone, a grow adds blank rows at the bottom, a narrower screen cuts the rows.
    void Resize(int ACols, int ARows);
    // What the terminal sent back (its answers to questions) since the last call.
    std::string TakeAnswers();
    // The characters of row Y, without the blanks that end it.
    std::string RowText(int Y) const;
    VTermScreenCell At(int X, int Y) const;
    VTermPos Cursor() const;
    // The classic colour a cell's colour shows; -1 for the terminal's default, -2 for neither.
    // With PaletteOnly only entries 16-255 of the 256-colour palette count.
    static int Classic(const VTermColor& Colour, bool PaletteOnly);

    int Cols, Rows;

private:
    struct TFree {
        void operator()(VTerm* V) const { vterm_free(V); }
    };
    std::unique_ptr<VTerm, TFree> Vt;
    VTermScreen* Screen = nullptr;
    std::string Answers;  // libvterm's own buffer holds only a few answers
};

// A line for each cell of V that does not show what Frame means: its text (a wide character
// without its other half as a blank), width and colours; for a cluster of disputed width its
// first code points (or a narrow stand-in), and in each other cell that it takes a part of it
// or a blank, never what was there before. Empty when V shows Frame.
std::string FrameFailures(const TVterm& V, const std::vector<TScreenCell>& Frame, bool PaletteOnly);

}  // namespace tui::test
