// libvterm as an outside terminal: replay, and the comparison of its grid with a frame.
#include "tests/support/vterm_screen.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

#include "tests/support/terminal_colours.h"

namespace tui::test {

namespace {

using TFrame = std::vector<TScreenCell>;

// The classic colour whose VGA value is nearest to Rgb.
int NearestClassic(uint32_t Rgb) {
    // Squared distance over the red, green and blue bytes; the sum is at most 3 * 255 * 255, so it
    // fits an int.
    const auto Distance = [Rgb](uint32_t Other) {
        int Sum = 0;
        for (int Shift : {16, 8, 0}) {
            const int D = int(Rgb >> Shift & 0xFF) - int(Other >> Shift & 0xFF);
            Sum += D * D;
        }
        return Sum;
    };
    // On a tie the lower index wins, as min_element keeps the first minimum. Palette entry 196 is
    // 0xFF0000: 0xAA0000 is 85 * 85 = 7225 away and 0xFF5555 twice that, so the result is 4.
    return int(std::min_element(std::begin(Vga), std::end(Vga),
                                [&](uint32_t A, uint32_t B) { return Distance(A) < Distance(B); }) -
               std::begin(Vga));
}

// Malformed bytes become U+FFFD, and at least one byte is dropped each time round, so the loop
// ends even if the decoder reports a length of 0.
std::vector<uint32_t> CodePoints(std::string_view Text) {
    std::vector<uint32_t> Out;
    while (!Text.empty()) {
        const TUtf8Char C = DecodeUtf8(Text);
        Out.push_back(C.Status == TUtf8Char::Ok ? uint32_t(C.Ch) : 0xFFFD);
        Text.remove_prefix(std::max<size_t>(C.Length, 1));
    }
    return Out;
}

constexpr uint32_t RightHalf = 0xFFFFFFFF;  // libvterm's mark of a wide character's right half

// libvterm gives an erased cell as 0 and a written space as ' '; both look the same on the screen.
bool IsBlank(uint32_t Ch) {
    return Ch == 0 || Ch == ' ';
}

// Checks what libvterm shows for the frame; Failures gets a line for each cell that differs.
class TFrameCheck {
public:
    TFrameCheck(const TVterm& AV, const TFrame& AFrame, bool APaletteOnly)
        : V(AV), Frame(AFrame), PaletteOnly(APaletteOnly) {}

    std::string Failures() {
        // The step is what CheckUnit returns, 1 or 2, so the tail of a whole wide character is not
        // checked again as a character of its own.
        for (int Y = 0; Y < V.Rows; ++Y) {
            for (int X = 0; X < V.Cols; X += CheckUnit(X, Y)) {
            }
        }
        return Out;
    }

private:
    // Row by row with V's width and no bounds check: the frame must hold at least Rows * Cols
    // cells of the terminal's current size.
    const TScreenCell& Meant(int X, int Y) const { return Frame[size_t(Y) * V.Cols + X]; }

    // Checks the character at X and returns its columns.
    int CheckUnit(int X, int Y) {
        const TScreenCell& Cell = Meant(X, Y);
        // A wide cell in the last column, or one whose right neighbour is not a tail, is not
        // whole. It then counts as one column and is expected as a blank, even if its text is a
        // complex cluster.
        const bool Whole = Cell.IsWide() && X + 1 < V.Cols && Meant(X + 1, Y).IsTail();
        if (Cell.IsComplex() && (Whole || !Cell.IsWide())) {
            CheckDisputed(X, Y, Whole ? 2 : 1);
            return Whole ? 2 : 1;
        }
        // Halves without their other half show as blanks.
        const std::vector<uint32_t> Text = Cell.IsTail() || (Cell.IsWide() && !Whole)
                                               ? std::vector<uint32_t>{' '}
                                               : CodePoints(Cell.Text());
        const VTermScreenCell Shown = V.At(X, Y);
        std::vector<uint32_t> Chars;
        // The code points end at the first 0, or at the array's end when the cell is full.
        for (int I = 0; I < VTERM_MAX_CHARS_PER_CELL && Shown.chars[I] != 0; ++I) {
            Chars.push_back(Shown.chars[I]);
        }
        if (Chars.empty()) Chars.push_back(' ');
        // Text, width and colours are tested separately, so one cell can add several lines.
        if (Chars != Text) Fail(X, Y, "shows other text");
        if (Shown.width != (Whole ? 2 : 1)) Fail(X, Y, "has another width");
        CheckColours(X, Y, Cell.Attr);
        if (Whole) CheckColours(X + 1, Y, Cell.Attr);
        return Whole ? 2 : 1;
    }

    // The cluster's first cell shows its first code points (or a stand-in); each other cell
    // that it takes shows a part of it or a blank, never what was there before.
    void CheckDisputed(int X, int Y, int Width) {
        const TScreenCell& Cell = Meant(X, Y);
        const std::vector<uint32_t> Text = CodePoints(Cell.Text());
        const VTermScreenCell First = V.At(X, Y);
        const bool StandIn = First.chars[0] == 0xFFFD && First.chars[1] == 0;
        for (int I = 0; I < VTERM_MAX_CHARS_PER_CELL && First.chars[I] != 0 && !StandIn; ++I) {
            // A prefix is enough: for a cluster A B C, a cell with A B passes, while A C or A B C
            // D fails.
            if (size_t(I) >= Text.size() || First.chars[I] != Text[size_t(I)]) {
                Fail(X, Y, "does not show the cluster");
                break;
            }
        }
        CheckColours(X, Y, Cell.Attr);
        for (int I = 1; I < Width; ++I) {
            const uint32_t Ch = V.At(X + I, Y).chars[0];
            const bool Part = Ch == RightHalf || IsBlank(Ch) ||
                              std::find(Text.begin(), Text.end(), Ch) != Text.end();
            if (!Part) Fail(X + I, Y, "is a stale cell beside a disputed cluster");
            CheckColours(X + I, Y, Cell.Attr);
        }
    }

    // The right half of a wide character that libvterm shows has its left half's colours.
    void CheckColours(int X, int Y, uint8_t Attr) {
        const VTermScreenCell Shown = V.At(X, Y);
        if (Shown.chars[0] == RightHalf) return;
        const int Fg = TVterm::Classic(Shown.fg, PaletteOnly);
        const int Bg = TVterm::Classic(Shown.bg, PaletteOnly);
        // The low four bits of Attr are the foreground and the high four the background: 0x1E
        // means 14 on 1. Classic's negative results equal neither, so such a colour is reported.
        if (Fg != (Attr & 0x0F) || Bg != (Attr >> 4 & 0x0F)) {
            Fail(X, Y, "has colours " + std::to_string(Fg) + " on " + std::to_string(Bg));
        }
    }

    void Fail(int X, int Y, const std::string& What) {
        const VTermScreenCell Shown = V.At(X, Y);
        std::string Chars;
        for (int I = 0; I < VTERM_MAX_CHARS_PER_CELL && Shown.chars[I] != 0; ++I) {
            // The right-half mark is no code point and cannot be encoded, so '>' stands for it in
            // the message.
            AppendUtf8(Chars, Shown.chars[I] == RightHalf ? '>' : Shown.chars[I]);
        }
        Out += "cell " + std::to_string(X) + "," + std::to_string(Y) + " " + What + ": \"" + Chars +
               "\" for \"" + std::string(Meant(X, Y).Text()) + "\" in " +
               std::to_string(Meant(X, Y).Attr) + "\n";
    }

    const TVterm& V;
    const TFrame& Frame;
    const bool PaletteOnly;
    std::string Out;
};

}  // namespace

TVterm::TVterm(int ACols, int ARows) : Cols(ACols), Rows(ARows), Vt(vterm_new(ARows, ACols)) {
    vterm_set_utf8(Vt.get(), 1);
    Screen = vterm_obtain_screen(Vt.get());
    // The screen belongs to Vt and is freed with it. libvterm needs this hard reset before the
    // screen is used.
    vterm_screen_reset(Screen, 1);
    // The lambda captures nothing, so it converts to the C callback type; it reaches Answers
    // through the User pointer instead.
    vterm_output_set_callback(
        Vt.get(),
        [](const char* Bytes, size_t Length, void* User) {
            static_cast<std::string*>(User)->append(Bytes, Length);
        },
        &Answers);
    // This has to follow the reset, which turns autowrap on again.
    Write("\x1b[?7l");
}

// Answers to questions in Bytes are in Answers when this returns. A sequence may be split between
// calls, as libvterm keeps its parser's state.
void TVterm::Write(std::string_view Bytes) {
    vterm_input_write(Vt.get(), Bytes.data(), Bytes.size());
}

// Cols and Rows must change together with libvterm's size, because RowText and the frame check
// loop over them; libvterm takes the rows first.
void TVterm::Resize(int ACols, int ARows) {
    Cols = ACols;
    Rows = ARows;
    vterm_set_size(Vt.get(), ARows, ACols);
}

std::string TVterm::TakeAnswers() {
    return std::exchange(Answers, {});
}

std::string TVterm::RowText(int Y) const {
    std::string Text;
    for (int X = 0; X < Cols; ++X) {
        const VTermScreenCell Cell = At(X, Y);
        AppendUtf8(Text, Cell.chars[0] == 0 ? U' ' : char32_t(Cell.chars[0]));
    }
    // For a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    return Text.erase(Text.find_last_not_of(' ') + 1);
}

VTermScreenCell TVterm::At(int X, int Y) const {
    VTermScreenCell Cell{};
    // VTermPos is row first, then column. For a position off the screen libvterm leaves Cell as it
    // was, all zero, which reads as blank.
    vterm_screen_get_cell(Screen, VTermPos{Y, X}, &Cell);
    return Cell;
}

VTermPos TVterm::Cursor() const {
    VTermPos Pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(Vt.get()), &Pos);
    return Pos;
}

int TVterm::Classic(const VTermColor& Colour, bool PaletteOnly) {
    if (VTERM_COLOR_IS_RGB(&Colour)) {
        if (PaletteOnly) return -2;
        const uint32_t Rgb =
            uint32_t(Colour.rgb.red << 16 | Colour.rgb.green << 8 | Colour.rgb.blue);
        // Direct colours must match exactly: 0xAA5500 gives 6, but 0xAA5501 gives -2. Only palette
        // entries from 16 up are rounded to the nearest.
        const auto* Found = std::find(std::begin(Vga), std::end(Vga), Rgb);
        return Found == std::end(Vga) ? -2 : int(Found - std::begin(Vga));
    }
    if (VTERM_COLOR_IS_DEFAULT_FG(&Colour) || VTERM_COLOR_IS_DEFAULT_BG(&Colour)) return -1;
    const int Index = Colour.indexed.idx;
    if (Index >= 16) return NearestClassic(PaletteColour(Index));
    if (PaletteOnly) return -2;
    // The terminal's order has red in bit 0 and blue in bit 2, the classic order the reverse, so
    // these two swap while green and brightness stay. Index 1 (red) becomes 4, and index 3 becomes
    // 6.
    return (Index & 0xA) | (Index & 1) << 2 | (Index & 4) >> 2;
}

std::string FrameFailures(const TVterm& V, const std::vector<TScreenCell>& Frame,
                          bool PaletteOnly) {
    return TFrameCheck(V, Frame, PaletteOnly).Failures();
}

}  // namespace tui::test
