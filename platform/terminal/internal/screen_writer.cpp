// The screen writer: cell differences to cursor moves, colour changes and UTF-8 glyphs.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include <picklist/platform/terminal/internal/screen_writer.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

// Rewriting more unchanged cells than this never beats a cursor move.
constexpr int MaxBridge = 8;

void AppendNumber(std::string& Out, int N) {
    char Digits[12];
    const auto Result = std::to_chars(Digits, Digits + sizeof Digits, N);
    Out.append(Digits, Result.ptr);
}

// CSI N Final, with N left out where it is the default 1.
void AppendCsi(std::string& Out, int N, char Final) {
    Out += "\x1b[";
    if (N != 1) AppendNumber(Out, N);
    Out += Final;
}

// The bytes of AppendCsi(N, Final).
int CsiLength(int N) {
    int Digits = 0;
    for (int Rest = N; N != 1 && Rest > 0; Rest /= 10) ++Digits;
    return 3 + Digits;
}

// The classic colour order (bit 0 blue, bit 2 red) in the ANSI order (bit 0 red, bit 2 blue).
int AnsiColour(int Colour) {
    return (Colour & 2) | (Colour & 1) << 2 | (Colour & 4) >> 2;
}

// The classic colours as the VGA shows them, in the classic order, 0xRRGGBB.
constexpr uint32_t VgaColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The entries of the 256-colour palette (its cube and grey ramp, indexes 16-255, which terminals
// do not take from their own scheme) nearest to the VGA values, in the classic order: light grey
// #AAAAAA as 248 (#A8A8A8), dark grey #555555 as 240 (#585858), brown #AA5500 as 130 (#AF5F00).
constexpr int PaletteColours[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                    240, 63, 83, 87, 203, 207, 227, 231};

void AppendPaletteColour(std::string& Out, const char* Selector, int Colour) {
    Out += Selector;
    Out += ";5;";
    AppendNumber(Out, PaletteColours[Colour & 0x0F]);
}

// A classic colour as a 24-bit colour after Selector (38 or 48): ";2;r;g;b", or, shorter,
// ";5;" and its index in the 256-colour cube where that holds the very colour (black and
// white), an index that terminals do not take from their palette.
void AppendRgb(std::string& Out, const char* Selector, int Colour) {
    const uint32_t Rgb = VgaColours[Colour & 0x0F];
    Out += Selector;
    if (Rgb == 0x000000 || Rgb == 0xFFFFFF) {
        Out += Rgb == 0 ? ";5;16" : ";5;231";
        return;
    }
    Out += ";2";
    for (int Shift : {16, 8, 0}) {
        Out += ';';
        AppendNumber(Out, int(Rgb >> Shift & 0xFF));
    }
}

// Glyphs that the Linux console's default fonts (Lat15, Lat2, Uni2 ...) lack, and what they
// have in their place: the check mark, the shadows' half blocks, the pick button's sides (a
// blank in the button's colour), the scroll arrows.
struct TGlyphFallback {
    std::string_view Glyph;
    std::string_view Fallback;
};
constexpr TGlyphFallback ConsoleFallbacks[] = {
    {"√", "•"}, {"▀", "█"}, {"▄", "█"}, {"▌", " "}, {"▐", " "}, {"►", "▶"}, {"◄", "◀"},
};

std::string_view ConsoleGlyph(std::string_view Text) {
    for (const TGlyphFallback& F : ConsoleFallbacks) {
        if (Text == F.Glyph) return F.Fallback;
    }
    return Text;
}

}  // namespace

TScreenWriter::TScreenWriter() = default;

TScreenWriter::TScreenWriter(TOptions AOptions) : Options(AOptions) {}

void TScreenWriter::Render(const std::vector<TScreenCell>& Old, const std::vector<TScreenCell>& New,
                           int Cols, int Rows, std::string& Out) {
    if (Cols <= 0 || Rows <= 0 || New.size() < static_cast<size_t>(Cols) * Rows) return;
    const bool Full = Cols != ScreenCols || Rows != ScreenRows || Old.size() != New.size();
    ScreenCols = Cols;
    ScreenRows = Rows;
    if (Full) CursorX = CursorY = -1;  // a resize may have moved the cursor
    // Equal cells are equal bytes, so a row that has not changed is passed over in one compare,
    // which keeps the frames of an idle program cheap.
    static_assert(std::has_unique_object_representations_v<TScreenCell>);
    const size_t RowBytes = static_cast<size_t>(Cols) * sizeof(TScreenCell);
    for (int Y = 0; Y < Rows; ++Y) {
        const size_t Start = static_cast<size_t>(Y) * Cols;
        if (!Full && std::memcmp(&Old[Start], &New[Start], RowBytes) == 0) continue;
        WriteRowChanges(Full ? nullptr : &Old[Start], &New[Start], Y, Out);
    }
}

void TScreenWriter::PlaceCursor(int X, int Y, bool Visible, bool Insert, std::string& Out) {
    if (!Visible || X < 0 || Y < 0) {
        if (Cursor != TCursorState::Hidden) Out += "\x1b[?25l";
        Cursor = TCursorState::Hidden;
        return;
    }
    if (ScreenCols > 0) {
        X = std::min(X, ScreenCols - 1);
        Y = std::min(Y, ScreenRows - 1);
    }
    if (X != CursorX || Y != CursorY) MoveTo(X, Y, Out);
    const int Wanted = Insert ? 2 : 4;
    if (Shape != Wanted) {
        Out += "\x1b[";
        AppendNumber(Out, Wanted);
        Out += " q";
        Shape = Wanted;
    }
    if (Cursor != TCursorState::Shown) Out += "\x1b[?25h";
    Cursor = TCursorState::Shown;
}

void TScreenWriter::ParkCursor(int X, int Y, std::string& Out) {
    PlaceCursor(X, Y, false, false, Out);
    if (X != CursorX || Y != CursorY) MoveTo(X, Y, Out);
}

void TScreenWriter::Invalidate() {
    *this = TScreenWriter(Options);
}

void TScreenWriter::WriteRowChanges(const TScreenCell* Old, const TScreenCell* New, int Y,
                                    std::string& Out) {
    int Redo = -1;  // cells left of this are rewritten whether they changed or not
    for (int X = 0; X < ScreenCols; X += UnitWidth(New, X)) {
        if (!Due(Old, New, X, Redo)) continue;
        MoveNear(New, X, Y, Out);
        if (const int Run = ErasableRun(Old, New, X, Redo); Run > 0) {
            SetAttr(New[X].Attr, Out);
            AppendCsi(Out, Run, 'X');
            X += Run - 1;
            continue;
        }
        if (New[X].IsComplex() && (UnitWidth(New, X) == 2 || !New[X].IsWide())) {
            Redo = std::max(Redo, WriteDisputed(New, X, Out));
        } else {
            WriteUnit(New, X, Out);
        }
    }
}

// A character whose width terminals disagree about may cover fewer cells than it should, or
// more: its cells are blanked first, it is drawn in a form that cannot run past the screen's
// edge, and what follows it is placed and drawn afresh as far as it may have reached. Returns
// where that ends.
int TScreenWriter::WriteDisputed(const TScreenCell* Row, int X, std::string& Out) {
    const TScreenCell& Cell = Row[X];
    const int W = UnitWidth(Row, X);
    SetAttr(Cell.Attr, Out);
    if (Options.BackgroundErase) {
        AppendCsi(Out, W, 'X');
    } else {
        Out.append(size_t(W), ' ');
        AppendCsi(Out, X + 1, 'G');
    }
    const std::string_view Text = Cell.Text();
    const int Reach = TerminalReach(Text);
    Out += X + Reach <= ScreenCols ? Text : NarrowStandIn(Text);
    CursorX = -1;
    return X + std::max(Reach, W);
}

bool TScreenWriter::Due(const TScreenCell* Old, const TScreenCell* New, int X, int Redo) const {
    return Old == nullptr || X < Redo || !UnitSame(Old, New, X);
}

int TScreenWriter::ErasableRun(const TScreenCell* Old, const TScreenCell* New, int X,
                               int Redo) const {
    if (!Options.BackgroundErase) return 0;
    const auto Blank = [&New, Attr = New[X].Attr](int I) {
        return New[I].Kind == TScreenCell::Narrow && New[I].Text() == " " && New[I].Attr == Attr;
    };
    int Run = 0;  // the cells up to the last one due
    for (int I = X; I < ScreenCols && Blank(I); ++I) {
        if (Due(Old, New, I, Redo)) Run = I - X + 1;
    }
    // The erase leaves the cursor at X: a change right after the run costs a move there.
    const int Erase = CsiLength(Run);
    const bool NextDue = X + Run < ScreenCols && Due(Old, New, X + Run, Redo);
    return Erase + (NextDue ? Erase : 0) < Run ? Run : 0;
}

// Brings the cursor to (X, Y) of Row, the cheaper way: a move, or rewriting the unchanged
// cells between the cursor and X.
void TScreenWriter::MoveNear(const TScreenCell* Row, int X, int Y, std::string& Out) {
    if (X == CursorX && Y == CursorY) return;
    TScreenWriter Moved = *this;
    std::string ByMove;
    Moved.MoveTo(X, Y, ByMove);
    if (Y == CursorY && CursorX >= 0 && CursorX < X && X - CursorX <= MaxBridge &&
        !Row[CursorX].IsTail()) {
        TScreenWriter Bridged = *this;
        std::string ByRewrite;
        int I = CursorX;
        for (; I < X && !Row[I].IsComplex(); I += UnitWidth(Row, I)) {
            Bridged.WriteUnit(Row, I, ByRewrite);
        }
        Bridged.SetAttr(Row[X].Attr, ByRewrite);
        Moved.SetAttr(Row[X].Attr, ByMove);
        if (I == X && ByRewrite.size() <= ByMove.size()) {
            *this = Bridged;
            Out += ByRewrite;
            return;
        }
    }
    *this = Moved;
    Out += ByMove;
}

void TScreenWriter::MoveTo(int X, int Y, std::string& Out) {
    Out += MoveSequence(X, Y);
    CursorX = X;
    CursorY = Y;
}

// The shortest sequence that takes the cursor from where it is to (X, Y): an absolute move,
// or a line feed or a move up or down followed by a carriage return, a move to the column, a
// move along the row or backspaces (as far as the cursor's place is known).
std::string TScreenWriter::MoveSequence(int X, int Y) const {
    std::string Best = "\x1b[";
    if (const int Row = Y + Options.TopRow; X > 0 || Row > 0) AppendNumber(Best, Row + 1);
    if (X > 0) {
        Best += ';';
        AppendNumber(Best, X + 1);
    }
    Best += 'H';
    if (CursorY < 0) return Best;
    const auto Consider = [&Best](std::string Candidate) {
        if (Candidate.size() < Best.size()) Best = std::move(Candidate);
    };
    std::string Vertical;
    if (Y == CursorY + 1) {
        Vertical = "\n";
    } else if (Y != CursorY) {
        AppendCsi(Vertical, std::abs(Y - CursorY), Y > CursorY ? 'B' : 'A');
    }
    std::string FromLineStart = "\r" + Vertical;
    if (X > 0) AppendCsi(FromLineStart, X, 'C');
    Consider(std::move(FromLineStart));
    std::string ToColumn = Vertical;
    AppendCsi(ToColumn, X + 1, 'G');
    Consider(std::move(ToColumn));
    if (CursorX >= 0) {
        std::string Along = Vertical;
        if (X != CursorX) AppendCsi(Along, std::abs(X - CursorX), X > CursorX ? 'C' : 'D');
        Consider(std::move(Along));
        if (X < CursorX) Consider(Vertical + std::string(size_t(CursorX - X), '\b'));
    }
    return Best;
}

bool TScreenWriter::UnitSame(const TScreenCell* Old, const TScreenCell* New, int X) const {
    // How a half of a wide character shows depends on its other half too.
    const int From = X > 0 && (New[X].IsTail() || Old[X].IsTail()) ? X - 1 : X;
    const int To = X + 1 < ScreenCols && (New[X].IsWide() || Old[X].IsWide()) ? X + 2 : X + 1;
    return std::equal(New + From, New + To, Old + From);
}

int TScreenWriter::UnitWidth(const TScreenCell* Row, int X) const {
    return Row[X].IsWide() && X + 1 < ScreenCols && Row[X + 1].IsTail() ? 2 : 1;
}

void TScreenWriter::WriteUnit(const TScreenCell* Row, int X, std::string& Out) {
    const TScreenCell& Cell = Row[X];
    const int W = UnitWidth(Row, X);
    SetAttr(Cell.Attr, Out);
    // A wide character without its right half, or a right half without its character, or a
    // cell with no text is shown as a blank, so that the cursor moves as counted.
    const bool Whole = Cell.Size > 0 && (W == 2 || (!Cell.IsWide() && !Cell.IsTail()));
    if (Whole) {
        Out.append(Options.Console ? ConsoleGlyph(Cell.Text()) : Cell.Text());
    } else {
        Out += ' ';
    }
    CursorX = CursorX + W < ScreenCols ? CursorX + W : -1;
}

void TScreenWriter::SetAttr(uint8_t Wanted, std::string& Out) {
    const int Next = AsShown(Wanted);
    if (Next == Attr) return;
    const bool ForegroundChanges = Attr < 0 || ((Next ^ Attr) & 0x0F) != 0;
    const bool BackgroundChanges = Attr < 0 || ((Next ^ Attr) & 0xF0) != 0;
    Out += "\x1b[";
    if (Attr < 0) Out += "0;";  // the terminal's state is unknown: reset everything else too
    if (ForegroundChanges) AppendForeground(Next & 0x0F, Attr < 0 ? -1 : Attr & 0x0F, Out);
    if (ForegroundChanges && BackgroundChanges) Out += ';';
    if (BackgroundChanges) AppendBackground(Next >> 4 & 0x0F, Out);
    Out += 'm';
    Attr = Next;
}

void TScreenWriter::AppendForeground(int Next, int Before, std::string& Out) const {
    if (Options.Console) {
        // After a reset the brightness is normal; 30-37 leave it as it is.
        const bool Bright = Next & 0x08;
        if (Before < 0 ? Bright : (Before ^ Next) & 0x08) Out += Bright ? "1;" : "22;";
        AppendNumber(Out, 30 + AnsiColour(Next & 0x07));
    } else if (Options.TrueColour) {
        AppendRgb(Out, "38", Next);
    } else if (Options.Palette256) {
        AppendPaletteColour(Out, "38", Next);
    } else {
        AppendNumber(Out, (Next & 0x08 ? 90 : 30) + AnsiColour(Next & 0x07));
    }
}

void TScreenWriter::AppendBackground(int Next, std::string& Out) const {
    if (Options.TrueColour && !Options.Console) {
        AppendRgb(Out, "48", Next);
    } else if (Options.Palette256 && !Options.Console) {
        AppendPaletteColour(Out, "48", Next);
    } else {
        AppendNumber(Out, (Next & 0x08 ? 100 : 40) + AnsiColour(Next & 0x07));
    }
}

uint8_t TScreenWriter::AsShown(uint8_t CellAttr) const {
    return Options.BrightBackgrounds ? CellAttr : CellAttr & 0x7F;
}

}  // namespace tui
