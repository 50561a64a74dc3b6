// Tests of the screen writer: exact bytes of small changes, and replay on a model terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/platform/terminal/internal/screen_writer.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

#include "tests/support/terminal_colours.h"

namespace tui {
namespace {

using TFrame = std::vector<TScreenCell>;

// The classic colour order and the ANSI order differ by swapping bits 0 and 2, both ways.
int SwapRedBlue(int Colour) {
    // Bits 1 and 3 stay in place while bits 0 and 2 trade places: 1 becomes 4 and 6 becomes 3.
    // Applying it twice gives the first value back, so one function serves both directions.
    return (Colour & 0xA) | (Colour & 1) << 2 | (Colour & 4) >> 2;
}

// Just enough of a terminal without autowrap to replay what the writer sends; anything else
// it receives fails the test. 24-bit colours (38;2 and 38;5 with an index above 15) must be
// classic ones. With Console it takes colours as the Linux console does: 90-97 set the
// brightness (bold) with the colour, 30-37 change only the colour, 1 and 22 set and clear the
// brightness.
class TModelTerminal {
public:
    // The cells start as "?" in an attribute that the frames here don't use, so a cell that the
    // writer fails to send shows up as a difference.
    TModelTerminal(int ACols, int ARows, bool AConsole = false)
        : Cols(ACols),
          Rows(ARows),
          Cells(static_cast<size_t>(ACols) * ARows, {"?", 0x5A}),
          Console(AConsole) {}

    // Consumes the bytes from the front. The helpers for sequences and glyphs return how many
    // bytes they used, which must be at least one or the loop would not end.
    void Apply(std::string_view Bytes) {
        while (!Bytes.empty()) {
            if (Bytes[0] == '\x1b') {
                Bytes.remove_prefix(ApplyCsi(Bytes));
            } else if (Bytes[0] == '\r') {
                X = 0;
                Bytes.remove_prefix(1);
            } else if (Bytes[0] == '\b') {
                // A backspace in column 0 stays there, as on a real terminal, instead of going
                // back to the row above.
                X = std::max(X - 1, 0);
                Bytes.remove_prefix(1);
            } else if (Bytes[0] == '\n') {
                // A line feed moves down and keeps the column; the writer has to send a carriage
                // return as well to reach the start of the next row.
                ++Y;
                EXPECT_LT(Y, Rows) << "line feed scrolls";
                Bytes.remove_prefix(1);
            } else {
                Bytes.remove_prefix(ApplyGlyph(Bytes));
            }
        }
    }

    int Cols, Rows;
    // The cells lie row by row, so the one at (X, Y) has index Y * Cols + X.
    TFrame Cells;
    int X = 0, Y = 0;
    // These differ from the 7 on 0 of a reset, so a writer that took the reset colours for granted
    // would paint in the wrong ones.
    int Foreground = 3, Background = 5;  // whatever the terminal had before
    // Adds 8 to the foreground when an attribute is put together. SetGraphics turns it on just for
    // a Console model; other terminals carry the brightness in Foreground itself.
    bool Bold = false;
    bool CursorVisible = true;
    int Shape = 0;
    bool Console;
    // The columns that this terminal gives a character whose width terminals disagree about
    // (0: the width the toolkit gives it).
    int ComplexWidth = 0;

private:
    // One character: it takes its columns, its text must be valid, shown and control-free.
    size_t ApplyGlyph(std::string_view Bytes) {
        // Works on a whole cluster, not a code point, so that an emoji sequence lands in one cell
        // as the writer meant it.
        const TGrapheme G = NextGrapheme(Bytes);
        const std::string_view Text = Bytes.substr(0, G.Length);
        EXPECT_TRUE(IsValidUtf8(Text)) << "invalid UTF-8";
        EXPECT_EQ(DisplayText(Text), Text) << "a control or format code";
        // Packs the pen as a classic attribute: foreground in bits 0 to 3, background in bits 4 to
        // 7. On the console, foreground 6 with Bold on background 1 gives 6 | 8 | 0x10 = 0x1E.
        const auto Attr = static_cast<uint8_t>(Foreground | (Bold ? 8 : 0) | Background << 4);
        // ComplexWidth replaces the toolkit's width just for clusters marked Complex, which lets a
        // test play a terminal that disagrees with the toolkit about them.
        const int Width = G.Complex && ComplexWidth > 0 ? ComplexWidth : G.Width;
        // A glyph that does not fit is dropped without a failure of its own. The cells keep their
        // old content, and the comparison with the frame then finds the difference.
        if (Y >= 0 && Y < Rows && X >= 0 && X + Width <= Cols) {
            TScreenCell* Cell = &Cells[static_cast<size_t>(Y) * Cols + X];
            *Cell = TScreenCell(Text, Attr);
            if (Width == 2) Cell[1].SetTail(Attr);
        }
        // Without autowrap the cursor stays in the last column: after a glyph in column 79 of 80,
        // X is 79 and not 80.
        X = std::min(X + Width, Cols - 1);
        return G.Length;
    }

    // Bytes starts at the escape character. The parts are taken in order: an optional '?', the
    // parameters, an optional space and the final byte. The result counts them all, so Apply goes
    // on right behind the sequence.
    size_t ApplyCsi(std::string_view Bytes) {
        EXPECT_TRUE(Bytes.size() > 2 && Bytes[1] == '[') << "not a CSI sequence";
        size_t I = 2;
        const bool Private = I < Bytes.size() && Bytes[I] == '?';
        if (Private) ++I;
        // -1 marks a parameter that was left out, which differs from a written 0: "\x1b[H" yields
        // one -1, and the move then uses its default of 1.
        std::vector<int> Params{-1};
        for (; I < Bytes.size() && ((Bytes[I] >= '0' && Bytes[I] <= '9') || Bytes[I] == ';'); ++I) {
            if (Bytes[I] == ';') {
                Params.push_back(-1);
            } else {
                // The first digit has to start from 0 and not from the marker: "13" goes from -1
                // to 1 and then to 13.
                Params.back() = std::max(Params.back(), 0) * 10 + (Bytes[I] - '0');
            }
        }
        const bool Space = I < Bytes.size() && Bytes[I] == ' ';
        if (Space) ++I;
        EXPECT_LT(I, Bytes.size()) << "unfinished sequence";
        // EXPECT_LT reports the failure but lets the code run on, so this return is what prevents
        // a read past the end. Taking all the bytes also ends the loop in Apply.
        if (I >= Bytes.size()) return Bytes.size();
        Apply(Bytes[I], Private, Space, Params);
        return I + 1;
    }

    void Apply(char Final, bool Private, bool Space, const std::vector<int>& Params) {
        // Gives the default both for a parameter left empty and for one beyond the end of the
        // list, so callers may ask for any index.
        const auto P = [&Params](size_t I, int Default) {
            return I < Params.size() && Params[I] >= 0 ? Params[I] : Default;
        };
        if (Private) {
            EXPECT_TRUE(P(0, 0) == 25 && (Final == 'h' || Final == 'l')) << "unknown mode";
            CursorVisible = Final == 'h';
        } else if (Space) {
            EXPECT_EQ(Final, 'q');
            Shape = P(0, 0);
        } else if (Final == 'm') {
            // One sequence may set several things, and a colour takes a varying number of
            // parameters. In 38;5;16;48;2;170;170;170 the first colour uses three, so the loop
            // reaches 48 at index 3, and the second uses the remaining five.
            for (size_t I = 0; I < Params.size(); ++I) {
                if (P(I, 0) == 38 || P(I, 0) == 48) {
                    const bool Indexed = P(I + 1, 0) == 5;
                    // Indexes below 16 are refused because terminals let the user redefine those
                    // colours; from 16 on the palette has fixed values.
                    EXPECT_TRUE(Indexed ? P(I + 2, 0) >= 16 && P(I + 2, 0) <= 255
                                        : P(I + 1, 0) == 2)
                        << "neither 24-bit nor a fixed 256-colour index";
                    const auto Rgb =
                        Indexed ? test::PaletteColour(P(I + 2, 0))
                                : uint32_t(P(I + 2, 0) << 16 | P(I + 3, 0) << 8 | P(I + 4, 0));
                    // The place in the Vga table is the classic colour number itself, so no swap
                    // of red and blue is needed here. A value that is not in the table gives 16
                    // and fails.
                    const int Colour = int(std::find(test::Vga, test::Vga + 16, Rgb) - test::Vga);
                    EXPECT_LT(Colour, 16) << "not a classic colour: " << std::hex << Rgb;
                    (P(I, 0) == 38 ? Foreground : Background) = Colour;
                    // Skips the parameters just used; the loop's own increment skips the 38 or 48.
                    I += Indexed ? 2 : 4;
                } else {
                    SetGraphics(P(I, 0));
                }
            }
        } else if (Final == 'X') {
            Erase(P(0, 1));
        } else {
            // Both parameters default to 1, so "\x1b[H" goes to the top left cell and "\x1b[C"
            // moves one column to the right.
            Move(Final, P(0, 1), P(1, 1));
        }
    }

    // For 'H' N is the row and Column the column, both counted from 1; for the other sequences N
    // is the distance or, for 'G', the column.
    void Move(char Final, int N, int Column) {
        switch (Final) {
            case 'H':
                Y = N - 1;
                X = Column - 1;
                break;
            case 'C':
                X += N;
                break;
            case 'D':
                X -= N;
                break;
            case 'G':
                X = N - 1;
                break;
            case 'A':
                Y -= N;
                break;
            case 'B':
                Y += N;
                break;
            default:
                ADD_FAILURE() << "unknown sequence " << Final;
        }
        // The position is not clamped, although a real terminal would stop at the edge. A move
        // that relies on such clamping therefore counts as a failure.
        EXPECT_TRUE(X >= 0 && X < Cols && Y >= 0 && Y < Rows) << "moved off the screen";
    }

    // Blanks N cells from the cursor in the current colours (back-colour erase); the cursor
    // stays.
    void Erase(int N) {
        EXPECT_TRUE(X >= 0 && X < Cols && Y >= 0 && Y < Rows) << "erase off the screen";
        const auto Attr = static_cast<uint8_t>(Foreground | (Bold ? 8 : 0) | Background << 4);
        // Erasing ends at the row's end and does not run on into the next row. The pen colours the
        // blanks, so the writer has to set its colours before it erases.
        for (int I = X; I < std::min(X + N, Cols); ++I) {
            Cells[static_cast<size_t>(Y) * Cols + I] = TScreenCell(" ", Attr);
        }
    }

    void SetGraphics(int Param) {
        if (Param == 0) {
            Foreground = 7;
            Background = 0;
            Bold = false;
        } else if (Console && (Param == 1 || Param == 22)) {
            Bold = Param == 1;
        } else if (Param >= 30 && Param <= 37) {
            // On the console this leaves Bold alone, so going from a bright colour to a normal one
            // takes a 22 as well, or the text stays bright.
            Foreground = SwapRedBlue(Param - 30);
        } else if (Param >= 90 && Param <= 97) {
            // With parameter 93, SwapRedBlue(3) is 6. The console keeps 6 and sets Bold, other
            // terminals store 8 | 6 = 14; both end up as the same yellow in the attribute.
            Foreground = (Console ? 0 : 8) | SwapRedBlue(Param - 90);
            Bold = Bold || Console;
        } else if (Param >= 40 && Param <= 47) {
            Background = SwapRedBlue(Param - 40);
        } else if (Param >= 100 && Param <= 107) {
            Background = 8 | SwapRedBlue(Param - 100);
        } else {
            ADD_FAILURE() << "unexpected graphics parameter " << Param;
        }
    }
};

TScreenCell Glyph(uint8_t Code, uint8_t Attr) {
    return GlyphCell(Code, Attr);
}

// What a terminal shows for a frame: halves of wide characters without their other half as
// blanks, a wide character in its own attribute, dark backgrounds on the Linux console.
TFrame AsShown(const TFrame& Frame, int Cols, bool BrightBackgrounds) {
    // Shown is changed during the loop, so the tests for the other half read Frame, where a
    // neighbour that was already blanked is still what it was.
    TFrame Shown = Frame;
    for (size_t I = 0; I < Shown.size(); ++I) {
        TScreenCell& C = Shown[I];
        const int X = static_cast<int>(I % Cols);
        // Both halves must lie in the same row. The check of X comes first, so a wide character in
        // the last column is not paired with the next row's first cell, nor is anything read
        // beyond the last cell of the frame.
        const bool Whole = C.IsWide() ? X + 1 < Cols && Frame[I + 1].IsTail()
                                      : !C.IsTail() || (X > 0 && Frame[I - 1].IsWide());
        if (!Whole) C.SetBlank();
        // A cell that is still a right half here has its wide character directly to the left, so I
        // - 1 is valid and that cell's attribute is already final.
        if (C.IsTail()) C.Attr = Shown[I - 1].Attr;
        // Clears the top bit of the background, so 0xE0 is expected as 0x60.
        if (!BrightBackgrounds) C.Attr &= 0x7F;
    }
    return Shown;
}

TFrame Blank(int Cols, int Rows, uint8_t Attr) {
    return TFrame(static_cast<size_t>(Cols) * Rows, Glyph(' ', Attr));
}

// Puts code-page text, one code a cell.
void Put(TFrame& Frame, int Cols, int X, int Y, std::string_view Text, uint8_t Attr) {
    // Text is not clipped at the row's end: what is too long runs on into the next row, so callers
    // must keep X plus the length within Cols.
    for (char C : Text) Frame[static_cast<size_t>(Y) * Cols + X++] = Glyph(uint8_t(C), Attr);
}

// Puts a wide character and its right half.
void PutWide(TFrame& Frame, int Cols, int X, int Y, std::string_view Text, uint8_t Attr) {
    // X + 1 must still lie in the row, since the right half is written without a check.
    TScreenCell* Cell = &Frame[static_cast<size_t>(Y) * Cols + X];
    Cell[0] = TScreenCell(Text, Attr);
    Cell[1].SetTail(Attr);
}

// A typical screen: desktop pattern, menu and status lines, a framed dialog with a shadow.
TFrame DialogScreen() {
    // The desktop pattern goes in first and the later calls paint over it, so their order matters
    // where they overlap.
    TFrame F(80 * 25, Glyph(176, 0x71));
    Put(F, 80, 0, 0, std::string(80, ' '), 0x70);
    Put(F, 80, 2, 0, "Tests", 0x70);
    Put(F, 80, 0, 24, std::string(80, ' '), 0x70);
    Put(F, 80, 1, 24, "Alt-X Exit", 0x70);
    for (int Y = 5; Y < 19; ++Y) {
        const bool Edge = Y == 5 || Y == 18;
        std::string Row(50, Edge ? '\xcd' : ' ');
        Row.front() = Edge ? (Y == 5 ? '\xc9' : '\xc8') : '\xba';
        Row.back() = Edge ? (Y == 5 ? '\xbb' : '\xbc') : '\xba';
        Put(F, 80, 15, Y, Row, 0x7F);
        // The shadow lies two columns right of the dialog and one row below it. The dialog covers
        // columns 15 to 64 and rows 5 to 18, so this part fills columns 65 and 66 in rows 6 to 19.
        Put(F, 80, 65, Y + 1, "  ", 0x08);
    }
    Put(F, 80, 17, 19, std::string(48, '\xb0'), 0x08);
    Put(F, 80, 18, 7, "Pick the files to copy:", 0x70);
    for (int Y = 8; Y < 15; ++Y) Put(F, 80, 18, Y, std::string(40, ' '), 0x30);
    Put(F, 80, 18, 8, "\xfb readme.txt", 0x3F);
    Put(F, 80, 40, 16, "   OK   ", 0x20);
    return F;
}

// Foreground 7 on background 1. The expected strings below name a colour just where a cell departs
// from this.
constexpr uint8_t BaseAttr = 0x17;

struct TChange {
    int X, Y;
    TScreenCell Cell;
};

// Expected holds the bytes of the last Render alone, sent with the cursor at (0, 24) and the pen
// in BaseAttr. The defaults let a row leave out what it does not vary.
struct TFormCase {
    const char* Name;
    std::vector<TChange> Changes;
    std::string_view Expected;
    bool BrightBackgrounds = true;
    std::vector<TChange> Before = {};  // what the terminal shows besides the blank screen
    bool BackgroundErase = true;
};

// Count cells of Ch from (X, Y).
std::vector<TChange> Run(int X, int Y, int Count, char Ch, uint8_t Attr = BaseAttr) {
    // X + Count must stay within 80 columns, because the test turns each position into an index
    // without checking it.
    std::vector<TChange> Cells;
    for (int I = 0; I < Count; ++I) Cells.push_back({X + I, Y, Glyph(uint8_t(Ch), Attr)});
    return Cells;
}

std::vector<TChange> Join(std::vector<TChange> A, const std::vector<TChange>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// The shorter form wins. Sequences count from 1, so (40, 12) is 13;41. Two blanks between A and B
// cost less than a move. Twelve blanks followed by z take 5 bytes to erase and 5 to move, less
// than 12 written; with seven the sum is 4 + 5 = 9, so they are written.
const TFormCase FormCases[] = {
    {"one cell", {{40, 12, Glyph('X', BaseAttr)}}, "\x1b[13;41HX"},
    {"foreground changes", {{40, 12, Glyph('Y', 0x1E)}}, "\x1b[13;41H\x1b[93mY"},
    {"background changes", {{40, 12, Glyph('Y', 0x47)}}, "\x1b[13;41H\x1b[41mY"},
    {"both change", {{40, 12, Glyph('Z', 0x70)}}, "\x1b[13;41H\x1b[30;47mZ"},
    {"bright background", {{0, 0, Glyph('B', 0xE0)}}, "\x1b[H\x1b[30;103mB"},
    {"bright background on the console", {{0, 0, Glyph('B', 0xE0)}}, "\x1b[H\x1b[30;43mB", false},
    {"glyph as UTF-8", {{3, 2, Glyph(205, BaseAttr)}}, "\x1b[3;4H\xe2\x95\x90"},
    {"symbol codes are glyphs",
     {{3, 2, Glyph(0x01, BaseAttr)}, {4, 2, Glyph(0x7F, BaseAttr)}},
     "\x1b[3;4H\xe2\x98\xba\xe2\x8c\x82"},
    {"at the cursor", {{0, 24, Glyph('L', BaseAttr)}}, "L"},
    {"last row column from line start", {{5, 24, Glyph('L', BaseAttr)}}, "\x1b[6GL"},
    {"short gap rewritten",
     {{40, 12, Glyph('A', BaseAttr)}, {43, 12, Glyph('B', BaseAttr)}},
     "\x1b[13;41HA  B"},
    {"long gap moved over",
     {{40, 12, Glyph('A', BaseAttr)}, {61, 12, Glyph('B', BaseAttr)}},
     "\x1b[13;41HA\x1b[62GB"},
    {"next row start",
     {{79, 12, Glyph('A', BaseAttr)}, {0, 13, Glyph('B', BaseAttr)}},
     "\x1b[13;80HA\r\nB"},
    {"row below in the middle",
     {{40, 12, Glyph('A', BaseAttr)}, {40, 13, Glyph('B', BaseAttr)}},
     "\x1b[13;41HA\n\bB"},
    {"two rows below",
     {{40, 12, Glyph('A', BaseAttr)}, {40, 14, Glyph('B', BaseAttr)}},
     "\x1b[13;41HA\x1b[2B\bB"},
    {"blanks erased", Run(40, 12, 12, ' '), "\x1b[13;41H\x1b[12X", true, Run(40, 12, 12, 'x')},
    {"blanks erased in their colour", Run(40, 12, 12, ' ', 0x70), "\x1b[13;41H\x1b[30;47m\x1b[12X",
     true, Run(40, 12, 12, 'x')},
    {"few blanks written", Run(40, 12, 4, ' '), "\x1b[13;41H    ", true, Run(40, 12, 4, 'x')},
    {"blanks erased, then the cursor moved over them",
     Join(Run(40, 12, 12, ' '), Run(52, 12, 1, 'z')), "\x1b[13;41H\x1b[12X\x1b[53Gz", true,
     Run(40, 12, 13, 'x')},
    {"blanks before a change written where erasing and moving cost more",
     Join(Run(40, 12, 7, ' '), Run(47, 12, 1, 'z')), "\x1b[13;41H       z", true,
     Run(40, 12, 8, 'x')},
    {"blanks written on a terminal that erases in the default colours", Run(40, 12, 12, ' '),
     "\x1b[13;41H            ", true, Run(40, 12, 12, 'x'), false},
};

TEST(ScreenWriter, SmallChangesHaveShortExactForms) {
    for (const TFormCase& C : FormCases) {
        SCOPED_TRACE(C.Name);
        TScreenWriter W(TScreenWriter::TOptions{C.BrightBackgrounds, C.BackgroundErase});
        TFrame Old = Blank(80, 25, BaseAttr);
        for (const TChange& Change : C.Before) Old[Change.Y * 80 + Change.X] = Change.Cell;
        std::string Out;
        // The empty old frame forces a full paint, which leaves the pen in BaseAttr. The next call
        // adds the Before cells, which have that attribute too, so no colour is left over that the
        // expected bytes would have to undo.
        W.Render({}, Blank(80, 25, BaseAttr), 80, 25, Out);
        W.Render(Blank(80, 25, BaseAttr), Old, 80, 25, Out);
        W.PlaceCursor(0, 24, true, false, Out);  // the cursor at the start of the last row
        TFrame New = Blank(80, 25, BaseAttr);
        for (const TChange& Change : C.Changes) New[Change.Y * 80 + Change.X] = Change.Cell;
        // Render and PlaceCursor append, so the preparation has to be cleared away. The writer
        // itself still remembers the cursor and the pen, and the expected bytes build on that.
        Out.clear();
        W.Render(Old, New, 80, 25, Out);
        EXPECT_EQ(Out, C.Expected);
    }
}

// The forms of the Linux console and of 24-bit colour, from a screen in BaseAttr (grey on
// blue): cell changes in the order given, from (40, 12) on unless placed.
TEST(ScreenWriter, ConsoleAndTrueColourForms) {
    const TScreenWriter::TOptions Console{.BrightBackgrounds = false, .Console = true};
    const TScreenWriter::TOptions TrueColour{.TrueColour = true};
    // Colour 14 is 6 plus brightness, and 6 swaps to 3, hence 1;33 on the console. In 24-bit mode
    // black and white use the shorter cube form: 38;5;16 takes 7 characters, 38;2;0;0;0 takes 10.
    const struct {
        const char* Name;
        TScreenWriter::TOptions Options;
        std::vector<TScreenCell> Cells;
        std::string_view Expected;
    } Cases[] = {
        {"console: bright by bold", Console, {Glyph('Y', 0x1E)}, "\x1b[13;41H\x1b[1;33mY"},
        {"console: normal again clears it",
         Console,
         {Glyph('Y', 0x1E), Glyph('X', 0x17)},
         "\x1b[13;41H\x1b[1;33mY\x1b[22;37mX"},
        {"console: bright to bright keeps it",
         Console,
         {Glyph('Y', 0x1E), Glyph('W', 0x1F)},
         "\x1b[13;41H\x1b[1;33mY\x1b[37mW"},
        {"console: background only", Console, {Glyph('R', 0x47)}, "\x1b[13;41H\x1b[41mR"},
        {"console: no bright background", Console, {Glyph('B', 0xE0)}, "\x1b[13;41H\x1b[30;43mB"},
        {"24-bit: yellow", TrueColour, {Glyph('Y', 0x1E)}, "\x1b[13;41H\x1b[38;2;255;255;85mY"},
        {"24-bit: black on light grey, black by its cube index",
         TrueColour,
         {Glyph('Z', 0x70)},
         "\x1b[13;41H\x1b[38;5;16;48;2;170;170;170mZ"},
        {"24-bit: white by its cube index",
         TrueColour,
         {Glyph('W', 0x1F)},
         "\x1b[13;41H\x1b[38;5;231mW"},
        {"24-bit: bright background",
         TrueColour,
         {Glyph('B', 0xE1)},
         "\x1b[13;41H\x1b[38;2;0;0;170;48;2;255;255;85mB"},
        {"24-bit is not for the console",
         {.BrightBackgrounds = false, .Console = true, .TrueColour = true},
         {Glyph('Y', 0x1E)},
         "\x1b[13;41H\x1b[1;33mY"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TScreenWriter W(C.Options);
        const TFrame Old = Blank(80, 25, BaseAttr);
        std::string Out;
        W.Render({}, Old, 80, 25, Out);
        TFrame New = Old;
        // Index 12 * 80 + 40 is column 40 of row 12. The cells lie side by side, so a second one
        // needs no move and its expected bytes show just the change of colour.
        std::copy(C.Cells.begin(), C.Cells.end(), New.begin() + 12 * 80 + 40);
        Out.clear();
        W.Render(Old, New, 80, 25, Out);
        EXPECT_EQ(Out, C.Expected);
    }
}

// The 16 colours as their VGA values, foreground and background.
TEST(ScreenWriter, TrueColourSendsTheVgaValues) {
    for (int Colour = 0; Colour < 16; ++Colour) {
        SCOPED_TRACE(Colour);
        TScreenWriter W(TScreenWriter::TOptions{.TrueColour = true});
        TModelTerminal T(2, 1);
        std::string Out;
        // The first cell has the colour on black, the second black on the colour: for 9 the
        // attributes are 0x09 and 0x90. The empty old frame makes the writer set both colours
        // whatever the pen was.
        W.Render({}, {Glyph('F', uint8_t(Colour)), Glyph('B', uint8_t(Colour << 4))}, 2, 1, Out);
        T.Apply(Out);
        EXPECT_EQ(T.Cells[0].Attr, Colour);
        EXPECT_EQ(T.Cells[1].Attr, Colour << 4);
    }
}

// The glyphs that the toolkit draws, as sent to the Linux console: each one its default fonts
// (Lat15, Lat2, Uni2 in the Fixed, VGA and Terminus faces) have, or a blank.
TEST(ScreenWriter, TheConsoleGetsGlyphsItsFontsHave) {
    const std::string_view FontGlyphs[] = {
        "░", "▒", "█", "■", "═", "║", "╔", "╗", "╚", "╝", "─", "│", "┌", "┐", "└",
        "┘", "├", "┤", "↑", "↓", "▲", "▼", "▶", "◀", "•", "·", "×", "«", "»", " ",
    };
    // Some of these, such as "√", "▀" and "►", are missing from the list above, so the writer has
    // to replace them with something that is in it.
    const std::string_view Drawn[] = {
        "√", "▀", "▄", "▌", "▐", "►", "◄", "░", "▒", "█", "■", "═", "║", "╔",
        "╗", "╚", "╝", "─", "│", "┌", "┐", "└", "┘", "├", "┤", "↑", "↓",
    };
    for (std::string_view Glyph : Drawn) {
        SCOPED_TRACE(std::string(Glyph));
        TScreenWriter W(TScreenWriter::TOptions{.BrightBackgrounds = false, .Console = true});
        std::string Out;
        W.Render({}, {TScreenCell(Glyph, BaseAttr)}, 1, 1, Out);
        // The one cell follows the last colour sequence, which ends in 'm', so the rest of the
        // output is the glyph. The bytes of a multibyte character are all above 0x7F and can't be
        // taken for that 'm'.
        const std::string_view Sent = std::string_view(Out).substr(Out.rfind('m') + 1);
        EXPECT_NE(std::find(std::begin(FontGlyphs), std::end(FontGlyphs), Sent),
                  std::end(FontGlyphs))
            << "sent " << Sent;
        // With default options the same glyph must go out unchanged, which shows that the
        // replacement belongs to the console option.
        TScreenWriter Elsewhere;
        std::string Unchanged;
        Elsewhere.Render({}, {TScreenCell(Glyph, BaseAttr)}, 1, 1, Unchanged);
        EXPECT_EQ(Unchanged.substr(Unchanged.rfind('m') + 1), Glyph) << "other terminals";
    }
}

TEST(ScreenWriter, WideCharactersTakeTwoColumnsOrShowAsBlanks) {
    const struct {
        const char* Name;
        int X;
        bool WithTail;
        std::string_view Expected;
    } Cases[] = {
        {"whole, the cursor moves on by two", 40, true, "\x1b[13;41H日B"},
        {"without its right half", 40, false, "\x1b[13;41H  B"},
        {"in the last column", 79, true, "\x1b[13;80H "},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TScreenWriter W;
        const TFrame Old = Blank(80, 25, BaseAttr);
        std::string Out;
        W.Render({}, Old, 80, 25, Out);
        TFrame New = Old;
        // In column 79 there is no room for a right half; PutWide would mark the first cell of row
        // 13 instead.
        if (C.WithTail && C.X < 79) {
            PutWide(New, 80, C.X, 12, "日", BaseAttr);
        } else {
            New[12 * 80 + C.X] = TScreenCell("日", BaseAttr);
        }
        // The B shows where the writer believes the cursor to be. After a whole wide character in
        // column 40 it follows in column 42 without a move; after a lone left half, both columns
        // must be sent as blanks first.
        if (C.X + 2 < 80) Put(New, 80, C.X + 2, 12, "B", BaseAttr);
        Out.clear();
        W.Render(Old, New, 80, 25, Out);
        EXPECT_EQ(Out, C.Expected);
    }
}

TEST(ScreenWriter, AChangedRightHalfRewritesItsCharacter) {
    TScreenWriter W;
    TFrame Old = Blank(80, 25, BaseAttr);
    PutWide(Old, 80, 10, 3, "日", BaseAttr);
    std::string Out;
    W.Render({}, Old, 80, 25, Out);
    TFrame New = Old;
    // Just the right half changes. The writer can't send half a character, so it goes back to
    // column 10 and sends all of it in the left cell's attribute, which is why no colour appears
    // in the expected bytes.
    New[3 * 80 + 11].Attr = 0x1E;
    Out.clear();
    W.Render(Old, New, 80, 25, Out);
    EXPECT_EQ(Out, "\x1b[4;11H日");
}

TEST(ScreenWriter, AfterAnEmojiSequenceTheNextCellsArePlacedAndDrawnAfresh) {
    TScreenWriter W;
    const TFrame Old = Blank(80, 25, BaseAttr);
    std::string Out;
    W.Render({}, Old, 80, 25, Out);
    TFrame New = Old;
    PutWide(New, 80, 10, 3, "👍🏽", BaseAttr);  // two columns here, four in some terminals
    // The expected bytes hold for a character of disputed width; for an ordinary wide one no
    // erasing or column move would be needed.
    ASSERT_TRUE(New[3 * 80 + 10].IsComplex());
    Out.clear();
    // The character starts in column 10 and the erase clears 10 and 11. A terminal that gives it
    // four columns would also cover 12 and 13, so the move goes to column 12, written as 13, and
    // two blanks follow.
    W.Render(Old, New, 80, 25, Out);
    // Its cells are erased first, in case it takes fewer; the unchanged blanks after it, as
    // far as it may reach, are rewritten from a column move, whatever it covered.
    EXPECT_EQ(Out, "\x1b[4;11H\x1b[2X👍🏽\x1b[13G  ");
}

// Terminals give some characters one column or two: ❤️ (a heart made an emoji by its
// variation selector), ䷀ (a hexagram). The writer must place what follows such a character
// by an absolute move, and must not reach a change beyond it by rewriting the cells on the way
// (the hexagram's three bytes cost less than a move).
TEST(ScreenWriter, WhatFollowsACharacterOfDisputedWidthLandsInItsColumnOnEveryTerminal) {
    for (const std::string Disputed : {"\u2764\uFE0F", "\u4DC0"}) {
        ASSERT_TRUE(NextGrapheme(Disputed).Complex);
        TFrame First = Blank(80, 25, BaseAttr);
        Put(First, 80, 4, 3, "ab", BaseAttr);
        PutWide(First, 80, 10, 3, Disputed, BaseAttr);
        Put(First, 80, 12, 3, "xyz", BaseAttr);
        // Columns 13 and 14 keep their "yz", so the change in column 16 lies beyond unchanged
        // cells that the writer might be tempted to rewrite instead of moving.
        TFrame Second = First;
        Second[3 * 80 + 9] = Glyph('A', BaseAttr);   // right before it ...
        Second[3 * 80 + 12] = Glyph('B', BaseAttr);  // ... and right after it
        Second[3 * 80 + 16] = Glyph('C', BaseAttr);
        for (int Width : {1, 2}) {
            for (bool Erase : {true, false}) {
                SCOPED_TRACE(testing::Message() << Disputed << " taken as " << Width << " wide, "
                                                << (Erase ? "erasing" : "writing blanks"));
                TScreenWriter W(TScreenWriter::TOptions{true, Erase});
                TModelTerminal T(80, 25);
                // With 1 the model's cursor stops in column 11 after the character, with 2 in
                // column 12, while the writer gets no hint which it is.
                T.ComplexWidth = Width;
                T.Foreground = BaseAttr & 0x0F;
                T.Background = BaseAttr >> 4;
                std::string Out;
                W.Render({}, First, 80, 25, Out);
                W.Render(First, Second, 80, 25, Out);
                T.Apply(Out);
                for (int X = 0; X < 80; ++X) {
                    // What these two cells hold depends on the width the terminal chose, so there
                    // is no single right answer for them.
                    if (X == 10 || X == 11) continue;  // its own cells
                    SCOPED_TRACE(X);
                    EXPECT_EQ(T.Cells[3 * 80 + X].Text(), Second[3 * 80 + X].Text());
                }
            }
        }
    }
}

TEST(ScreenWriter, UnchangedFrameSendsNothing) {
    TScreenWriter W;
    const TFrame Frame = DialogScreen();
    std::string Out;
    W.Render({}, Frame, 80, 25, Out);
    Out.clear();
    W.Render(Frame, Frame, 80, 25, Out);
    EXPECT_EQ(Out, "");
}

TEST(ScreenWriter, FullRepaintOfADialogScreenReplaysAndFitsIn6kB) {
    for (bool Bright : {true, false}) {
        SCOPED_TRACE(Bright ? "bright backgrounds" : "Linux console");
        TScreenWriter W(TScreenWriter::TOptions{Bright});
        TModelTerminal T(80, 25);
        const TFrame Frame = DialogScreen();
        std::string Out;
        W.Render({}, Frame, 80, 25, Out);
        T.Apply(Out);
        EXPECT_EQ(T.Cells, AsShown(Frame, 80, Bright));
        // About 1,100 cells show the desktop pattern at three bytes each, some 3.3 kB that can't
        // be saved. The limit holds only if blanks are erased in runs and colours are sent just
        // when they change.
        EXPECT_LE(Out.size(), 6000u);
    }
}

TEST(ScreenWriter, InvalidateRepaintsEverythingAfresh) {
    TScreenWriter W;
    const TFrame Frame = DialogScreen();
    std::string First;
    W.Render({}, Frame, 80, 25, First);
    // Although the old and new frames are equal below, all of it must be sent again. Equal bytes
    // mean that the writer also forgets the cursor and the pen, just as a new one knows neither.
    W.Invalidate();
    std::string Again;
    W.Render(Frame, Frame, 80, 25, Again);
    EXPECT_EQ(Again, First);
}

TEST(ScreenWriter, CursorSendsOnlyWhatChanged) {
    TScreenWriter W;
    std::string Out;
    W.Render({}, Blank(80, 25, BaseAttr), 80, 25, Out);
    // Each call returns the bytes of that placement alone, while W carries its state from one call
    // to the next; the order of the expectations below matters.
    const auto Place = [&W](int X, int Y, bool Visible, bool Insert) {
        std::string Bytes;
        W.PlaceCursor(X, Y, Visible, Insert, Bytes);
        return Bytes;
    };
    // After a paint the shape and visibility are still unknown to the writer, so the first
    // placement sends both along with the position. Shape 4 is the steady underline and 2 the
    // steady block, used for Insert.
    EXPECT_EQ(Place(10, 5, true, false), "\x1b[6;11H\x1b[4 q\x1b[?25h");
    EXPECT_EQ(Place(10, 5, true, false), "");
    EXPECT_EQ(Place(10, 5, true, true), "\x1b[2 q");
    EXPECT_EQ(Place(10, 5, false, true), "\x1b[?25l");
    EXPECT_EQ(Place(3, 3, false, false), "");
    // The hidden placement at (3, 3) sent no move, so the terminal's cursor is still at (10, 5).
    // One step to the right is therefore enough.
    EXPECT_EQ(Place(11, 5, true, true), "\x1b[C\x1b[?25h");
    // Column 200 is cut to the last one, 79, which the sequence writes as 80.
    EXPECT_EQ(Place(200, 5, true, true), "\x1b[80G");
    // Beyond the last row: the last row; beyond both edges: the last cell.
    EXPECT_EQ(Place(10, 100, true, true), "\x1b[25;11H");
    // Row 100 was cut to 24 in the call before, so asking for row 24 now changes nothing.
    EXPECT_EQ(Place(10, 24, true, true), "");
    EXPECT_EQ(Place(500, 500, true, true), "\x1b[80G");
}

// A frame below other lines: its absolute moves count from the terminal's row it starts on,
// and a parked cursor hides on the frame's first cell.
TEST(ScreenWriter, AFrameFromALowerRowMovesWithinIt) {
    TScreenWriter W;
    // The row counts from 0: frame row 0 becomes the terminal's row 15 in the sequences, which
    // count from 1.
    W.SetTopRow(14);
    std::string Out;
    TFrame New = Blank(80, 10, BaseAttr);
    W.Render({}, New, 80, 10, Out);
    EXPECT_EQ(Out.substr(0, 5), "\x1b[15H");
    Out.clear();
    const TFrame Old = New;
    // Row 3 of the frame is sent as 14 + 3 + 1 = 18 and column 40 as 41; the top row shifts rows
    // and leaves columns alone.
    New[3 * 80 + 40] = TScreenCell("x", BaseAttr);
    W.Render(Old, New, 80, 10, Out);
    EXPECT_EQ(Out, "\x1b[18;41Hx");
    Out.clear();
    W.ParkCursor(0, 0, Out);
    EXPECT_EQ(Out, "\x1b[?25l\x1b[15H");
    Out.clear();
    // Parking again in the same place sends nothing, since the cursor is already hidden there.
    W.ParkCursor(0, 0, Out);
    EXPECT_EQ(Out, "");
}

TEST(ScreenWriter, NewSizeRepaintsFromAnAbsoluteMove) {
    // Each row erased, or written blank by blank, then a line feed or a new line to the next.
    const struct {
        bool Erase;
        // Erasing takes 6 bytes a row for "\x1b[100X" and leaves the cursor in column 0, so a bare
        // line feed reaches the next row: 3 + 180 + 29 = 212. Written blanks end in the last
        // column and need "\r\n": 3 + 3000 + 58 = 3061.
        size_t Bytes;
    } Cases[] = {{true, 3 + 30 * 6 + 29}, {false, 3 + 30 * 100 + 29 * 2}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Erase ? "erasing" : "writing blanks");
        TScreenWriter W(TScreenWriter::TOptions{true, C.Erase});
        std::string Out;
        W.Render({}, Blank(80, 25, BaseAttr), 80, 25, Out);
        W.PlaceCursor(0, 0, false, false, Out);
        // The writer now has the cursor at the top left, exactly where the repaint starts. It must
        // send the absolute move all the same, since a resize may have put the cursor elsewhere.
        W.PlaceCursor(0, 0, true, false, Out);
        Out.clear();
        W.Render(Blank(80, 25, BaseAttr), Blank(100, 30, BaseAttr), 100, 30, Out);
        EXPECT_EQ(Out.substr(0, 3), "\x1b[H");
        EXPECT_EQ(Out.size(), C.Bytes);
        TModelTerminal T(100, 30);
        // The model gets just the bytes sent after the resize. These carry no colours, as the pen
        // survives a resize, so it has to be set here by hand.
        T.Foreground = BaseAttr & 0x0F;
        T.Background = BaseAttr >> 4;
        T.Apply(Out);
        EXPECT_EQ(T.Cells, Blank(100, 30, BaseAttr));
    }
}

// Random frame sequences, screen sizes, cursor placements and invalidations: the model
// terminal must always end up showing the frame.
TEST(ScreenWriter, RandomFramesReplayExactly) {
    // The fixed seed gives the same frames in each run, so a failing step can be reproduced.
    std::mt19937 Random(437);
    const auto Pick = [&Random](int N) { return static_cast<int>(Random() % N); };
    // Codes such as 0, 27 and 127 would act as controls if sent as they are; they must arrive as
    // glyphs or blanks. Codes from 176 on take several bytes in UTF-8.
    constexpr uint8_t Chars[] = {' ', 'a', 'Z', 0, 1, 27, 127, 176, 205, 255};
    constexpr uint8_t Attrs[] = {0x07, 0x17, 0x70, 0x1F, 0xE0, 0x4E, 0x71, 0x08};
    const struct {
        const char* Name;
        TScreenWriter::TOptions Options;
    } Kinds[] = {
        {"16 colours, erasing", {}},
        {"dark backgrounds", {.BrightBackgrounds = false}},
        {"no erasing", {.BackgroundErase = false}},
        {"Linux console", {.BrightBackgrounds = false, .Console = true}},
        {"24-bit colours", {.TrueColour = true}},
    };
    for (const auto& Kind : Kinds) {
        SCOPED_TRACE(Kind.Name);
        const bool Bright = Kind.Options.BrightBackgrounds;
        // One writer serves all 400 steps of a kind, so a wrong idea of the cursor or pen left by
        // one frame shows in a later one.
        TScreenWriter W(Kind.Options);
        int Cols = 0, Rows = 0;
        TFrame Old;
        TModelTerminal T(1, 1, Kind.Options.Console);
        for (int Step = 0; Step < 400; ++Step) {
            // Holds at step 0 too, which replaces the 1 by 1 model and sets the first size before
            // Pick(Cols) needs it to be above 0.
            if (Step % 100 == 0) {  // a resize keeps the pen and moves the cursor
                Cols = 3 + Pick(30);
                Rows = 1 + Pick(8);
                TModelTerminal Resized(Cols, Rows, T.Console);
                Resized.Foreground = T.Foreground;
                Resized.Background = T.Background;
                Resized.Bold = T.Bold;
                Resized.CursorVisible = T.CursorVisible;
                // The cursor goes to the top right corner and the cells are "?" again, so neither
                // a relative move from the old position nor a partial repaint would pass.
                Resized.X = Cols - 1;
                T = Resized;
                Old = Blank(Cols, Rows, 0x07);
            } else if (Pick(40) == 0) {
                W.Invalidate();
            }
            TFrame New = Old;
            for (int Runs = Pick(4); Runs >= 0; --Runs) {
                const int Start = Pick(Cols * Rows);
                const uint8_t Attr = Attrs[Pick(std::size(Attrs))];
                const TScreenCell Cell = Glyph(Chars[Pick(std::size(Chars))], Attr);
                for (int I = Start, Len = 1 + Pick(12); I < Cols * Rows && Len > 0; ++I, --Len) {
                    // About a third of the run goes back to the old cell, which leaves gaps of
                    // random length between changes. The writer then has to choose between moving
                    // over them and rewriting them.
                    New[I] = Pick(3) == 0 ? Old[I] : Cell;
                }
                if (Pick(2) == 0) {  // a wide character, whole or (over a row's end) cut
                    New[Start] = TScreenCell(Pick(2) ? "日" : "é", Attr);
                    // "é" is narrow, so a tail behind it has no wide character to belong to and
                    // must show as a blank. If Start is in the last column, the tail lands in the
                    // next row and is cut off in the same way.
                    if (Start + 1 < Cols * Rows && Pick(4) != 0) New[Start + 1].SetTail(Attr);
                }
            }
            std::string Out;
            // The model is fresh after a resize, so the writer gets an empty old frame there and
            // has to paint all cells; Old then merely serves as the base for New.
            W.Render(Step % 100 == 0 ? TFrame{} : Old, New, Cols, Rows, Out);
            const int X = Pick(Cols), Y = Pick(Rows);
            const bool Visible = Pick(3) != 0;
            W.PlaceCursor(X, Y, Visible, Pick(2) == 0, Out);
            T.Apply(Out);
            SCOPED_TRACE(Step);
            // The random frames hold cut wide characters and, on some kinds, backgrounds that
            // can't be bright, so the model is compared with what can be shown and not with New
            // itself.
            const TFrame Shown = AsShown(New, Cols, Bright);
            for (size_t I = 0; I < Shown.size(); ++I) {
                ASSERT_EQ(T.Cells[I], Shown[I]) << "cell " << I % Cols << "," << I / Cols;
            }
            // A hidden cursor may be left wherever the drawing ended, because PlaceCursor sends no
            // move for it.
            if (Visible) {
                ASSERT_EQ(std::pair(T.X, T.Y), std::pair(X, Y));
            }
            ASSERT_EQ(T.CursorVisible, Visible);
            // The writer compares the next frame with Old, so Old must be exactly what was
            // rendered last, cut characters included.
            Old = New;
        }
    }
}

}  // namespace
}  // namespace tui
