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
    void Write(std::string_view Bytes);
    VTermScreenCell At(int X, int Y) const;
    VTermPos Cursor() const;
    // The classic colour a cell's colour shows; -1 for the terminal's default, -2 for neither.
    // With PaletteOnly only entries 16-255 of the 256-colour palette count.
    static int Classic(const VTermColor& Colour, bool PaletteOnly);

    const int Cols, Rows;

private:
    struct TFree {
        void operator()(VTerm* V) const { vterm_free(V); }
    };
    std::unique_ptr<VTerm, TFree> Vt;
    VTermScreen* Screen = nullptr;
};

// A line for each cell of V that does not show what Frame means: its text (a wide character
// without its other half as a blank), width and colours; for a cluster of disputed width its
// first code points (or a narrow stand-in), and in each other cell that it takes a part of it
// or a blank, never what was there before. Empty when V shows Frame.
std::string FrameFailures(const TVterm& V, const std::vector<TScreenCell>& Frame, bool PaletteOnly);

}  // namespace tui::test
