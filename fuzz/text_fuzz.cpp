// Fuzz target of the text paths: arbitrary bytes as UTF-8 text through the cluster functions,
// a draw buffer and the screen writer, replayed on a model of the terminal's cursor.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/framework/views/draw_buffer.h>
#include <picklist/platform/terminal/internal/screen_writer.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace {

using namespace tui;

using TFrame = std::vector<TScreenCell>;

void Check(bool Condition, int Line = __builtin_LINE()) {
    if (Condition) return;
    std::fprintf(stderr, "check failed at line %d\n", Line);
    std::abort();
}

// A code point that the screen must never receive: C0, DEL, C1, bidirectional controls and
// invisible format characters (a joiner is allowed: it stays inside emoji sequences).
bool IsForbidden(char32_t Ch) {
    return Ch < 0x20 || (Ch >= 0x7F && Ch < 0xA0) || Ch == 0x200B || Ch == 0x200E || Ch == 0x200F ||
           (Ch >= 0x202A && Ch <= 0x202E) || (Ch >= 0x2066 && Ch <= 0x2069) || Ch == 0xFEFF;
}

void CheckShowable(std::string_view Text) {
    Check(IsValidUtf8(Text));
    while (!Text.empty()) {
        const TUtf8Char C = DecodeUtf8(Text);
        Check(!IsForbidden(C.Ch));
        Text.remove_prefix(C.Length);
    }
}

// Walks Text by clusters: lengths add up, widths add up to TextWidth, and each boundary is
// found again by PrevGrapheme. Returns the boundaries.
std::vector<size_t> CheckClusters(std::string_view Text) {
    std::vector<size_t> Bounds{0};
    int Width = 0;
    for (size_t At = 0; At < Text.size();) {
        const TGrapheme G = NextGrapheme(Text.substr(At));
        Check(G.Length >= 1 && G.Length <= Text.size() - At && G.Width <= 2);
        Width += G.Width;
        At += G.Length;
        Bounds.push_back(At);
        Check(PrevGrapheme(Text, At) == Bounds[Bounds.size() - 2]);
    }
    Check(TextWidth(Text) == Width);
    return Bounds;
}

bool IsBound(const std::vector<size_t>& Bounds, size_t At) {
    for (size_t B : Bounds) {
        if (B == At) return true;
    }
    return false;
}

void CheckCuts(std::string_view Text, const std::vector<size_t>& Bounds, int N) {
    int Width = -1;
    const size_t Fit = FitWidth(Text, N, &Width);
    Check(IsBound(Bounds, Fit) && Width <= std::max(N, 0));
    Check(Width == TextWidth(Text.substr(0, Fit)));
    int Skipped = -1;
    const size_t Skip = SkipWidth(Text, N, &Skipped);
    Check(IsBound(Bounds, Skip) && Skipped == TextWidth(Text.substr(0, Skip)));
    Check(Skip == Text.size() || Skipped >= N);
    const size_t Bytes = FitBytes(Text, size_t(N));
    Check(Bytes <= size_t(N) && Bytes <= Text.size());
    if (IsValidUtf8(Text)) Check(IsValidUtf8(Text.substr(0, Bytes)));
    // Between clusters, or between the code points of a first cluster longer than the room.
    if (!IsBound(Bounds, Bytes)) Check(Bounds[1] > size_t(N) && Bytes < Bounds[1]);
}

// A wide cell is always followed by its tail, and a tail always follows its wide cell.
void CheckPairs(const TScreenCell* Cells, int Count) {
    for (int X = 0; X < Count; ++X) {
        if (Cells[X].IsWide() && X + 1 < Count) Check(Cells[X + 1].IsTail());
        if (Cells[X].IsTail()) Check(X > 0 && Cells[X - 1].IsWide());
        Check(Cells[X].Size <= TScreenCell::TextCapacity);
        if (!Cells[X].IsTail()) CheckShowable(Cells[X].Text());
    }
}

// One row drawn by MoveStr: the columns it reports are those of the text that fits, or the
// whole room when a wide character was cut at the limit.
void DrawRow(TDrawBuffer& B, int Indent, std::string_view Text, int Limit) {
    B.MoveChar(0, ' ', 0x07, TDrawBuffer::MaxWidth);
    const int Room = std::min(Limit, TDrawBuffer::MaxWidth - Indent);
    const int Written = B.MoveStr(Indent, Text, 0x1E, Limit);
    int Fits = 0;
    const size_t Fit = FitWidth(Text, Room, &Fits);
    Check(Written == Fits || (Written == Room && Fit < Text.size() && Fits == Room - 1));
    CheckPairs(B.Data(), TDrawBuffer::MaxWidth);
}

// Just enough of a terminal without autowrap and with back-colour erase: the cursor column is
// lost after a write into the last column or of a cluster whose width terminals disagree
// about, and must then be set absolutely before anything relies on it.
class TCursorModel {
public:
    TCursorModel(int ACols, int ARows)
        : Cols(ACols), Rows(ARows), Text(size_t(ACols) * ARows, "?"), Tail(Text.size(), false) {}

    void Apply(std::string_view Bytes) {
        while (!Bytes.empty()) {
            if (Bytes[0] == '\x1b') {
                Bytes.remove_prefix(Csi(Bytes));
            } else if (Bytes[0] == '\r') {
                X = 0;
                Bytes.remove_prefix(1);
            } else if (Bytes[0] == '\b') {
                Check(X >= 1);  // back from a known column
                --X;
                Bytes.remove_prefix(1);
            } else if (Bytes[0] == '\n') {
                Check(Y >= 0 && ++Y < Rows);
                Bytes.remove_prefix(1);
            } else {
                Bytes.remove_prefix(Glyph(Bytes));
            }
        }
    }

    // What cell X, Y shows: its text, "" for the right half of a wide character.
    const std::string& At(int AX, int AY) const { return Text[size_t(AY) * Cols + AX]; }

private:
    size_t Glyph(std::string_view Bytes) {
        const TGrapheme G = NextGrapheme(Bytes);
        const std::string_view Cluster = Bytes.substr(0, G.Length);
        CheckShowable(Cluster);
        Check(G.Width > 0);
        Check(X >= 0 && Y >= 0 && Y < Rows && X + G.Width <= Cols);
        const size_t I = size_t(Y) * Cols + X;
        Detach(I);
        Text[I] = std::string(Cluster);
        Tail[I] = false;
        if (G.Width == 2) {
            Detach(I + 1);
            Text[I + 1].clear();
            Tail[I + 1] = true;
        }
        X += G.Width;
        if (X >= Cols || G.Complex) X = -1;
        return G.Length;
    }

    // Blanks N cells from the cursor, which stays; a wide character partly erased goes whole.
    void Erase(int N) {
        Check(X >= 0 && Y >= 0 && Y < Rows);
        const size_t Row = size_t(Y) * Cols;
        for (int I = X; I < std::min(X + N, Cols); ++I) {
            Detach(Row + I);
            Text[Row + I] = " ";
            Tail[Row + I] = false;
        }
    }

    // A terminal blanks a wide character of which one half is overwritten.
    void Detach(size_t I) {
        if (Tail[I]) {
            Text[I - 1] = " ";
            Tail[I] = false;
        } else if (I + 1 < Text.size() && Tail[I + 1] && (I + 1) % size_t(Cols) != 0) {
            Text[I + 1] = " ";
            Tail[I + 1] = false;
        }
    }

    size_t Csi(std::string_view Bytes) {
        Check(Bytes.size() > 2 && Bytes[1] == '[');
        size_t I = 2;
        const bool Private = Bytes[I] == '?';
        if (Private) ++I;
        std::vector<int> Params{-1};
        for (; I < Bytes.size() && ((Bytes[I] >= '0' && Bytes[I] <= '9') || Bytes[I] == ';'); ++I) {
            if (Bytes[I] == ';') {
                Params.push_back(-1);
            } else {
                Params.back() = std::max(Params.back(), 0) * 10 + (Bytes[I] - '0');
            }
        }
        if (I < Bytes.size() && Bytes[I] == ' ') ++I;  // a cursor shape
        Check(I < Bytes.size());
        if (!Private) Move(Bytes[I], Params);
        return I + 1;
    }

    void Move(char Final, const std::vector<int>& Params) {
        const auto P = [&Params](size_t I) {
            return I < Params.size() && Params[I] > 0 ? Params[I] : 1;
        };
        switch (Final) {
            case 'H':
                Y = P(0) - 1;
                X = P(1) - 1;
                break;
            case 'G':
                X = P(0) - 1;
                break;
            case 'C':
            case 'D':
                Check(X >= 0);  // relative to a column that is known
                X += Final == 'C' ? P(0) : -P(0);
                break;
            case 'A':
            case 'B':
                Y += Final == 'B' ? P(0) : -P(0);
                Check(Y >= 0 && Y < Rows);  // the column stays, known or not
                return;
            case 'X':
                Erase(P(0));
                return;
            default:
                Check(Final == 'm' || Final == 'q');
                return;
        }
        Check(X >= 0 && X < Cols && Y >= 0 && Y < Rows);
    }

    int Cols, Rows;
    std::vector<std::string> Text;
    std::vector<bool> Tail;
    int X = -1, Y = -1;
};

// What the terminal must show for cell X of a frame row: a wide character without its other
// half is a blank, a cluster that might run past the edge its narrow stand-in.
bool StandsIn(const TScreenCell* Row, int X, int Cols) {
    const TScreenCell& C = Row[X];
    return C.IsComplex() && X + TerminalReach(C.Text()) > Cols &&
           (!C.IsWide() || (X + 1 < Cols && Row[X + 1].IsTail()));
}

std::string Shown(const TScreenCell* Row, int X, int Cols) {
    const TScreenCell& C = Row[X];
    if (StandsIn(Row, X, Cols)) return std::string(NarrowStandIn(C.Text()));
    if (C.IsWide()) return X + 1 < Cols && Row[X + 1].IsTail() ? std::string(C.Text()) : " ";
    if (C.IsTail()) return X > 0 && Row[X - 1].IsWide() && !StandsIn(Row, X - 1, Cols) ? "" : " ";
    return C.Size > 0 ? std::string(C.Text()) : " ";
}

// Renders New over what the model shows (Old) and checks that the model then shows New.
void RenderAndCheck(TScreenWriter& Writer, TCursorModel& Model, const TFrame& Old,
                    const TFrame& New, int Cols, int Rows) {
    std::string Out;
    Writer.Render(Old, New, Cols, Rows, Out);
    Model.Apply(Out);
    for (int Y = 0; Y < Rows; ++Y) {
        for (int X = 0; X < Cols; ++X) {
            Check(Model.At(X, Y) == Shown(&New[size_t(Y) * Cols], X, Cols));
        }
    }
}

// Two rows of the text (from Indent, and the second half from 0) in a frame of Cols columns.
TFrame MakeFrame(std::string_view Text, int Indent, int Limit, int Cols) {
    TFrame Frame;
    TDrawBuffer B;
    DrawRow(B, Indent, Text, Limit);
    Frame.insert(Frame.end(), B.Data(), B.Data() + Cols);
    DrawRow(B, 0, Text.substr(Text.size() / 2), TDrawBuffer::MaxWidth);
    Frame.insert(Frame.end(), B.Data(), B.Data() + Cols);
    return Frame;
}

}  // namespace

// The first three bytes choose the screen width, the indent and the limit; the rest is text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 3) return 0;
    const std::string_view Text(reinterpret_cast<const char*>(Data) + 3, Size - 3);
    const int Cols = 4 + Data[0] % 60;
    const int Indent = Data[1] % 8 - 2;
    const int Limit = Data[2] % 70;

    const std::vector<size_t> Bounds = CheckClusters(Text);
    for (int N : {-1, 0, 1, 2, 3, 7, 80, 255}) CheckCuts(Text, Bounds, N);
    CheckShowable(DisplayText(Text));

    TScreenWriter Writer;
    TCursorModel Model(Cols, 2);
    const TFrame First = MakeFrame(Text, Indent, Limit, Cols);
    RenderAndCheck(Writer, Model, {}, First, Cols, 2);
    const TFrame Second = MakeFrame(Text, Indent + 1, Limit, Cols);  // every character moved
    RenderAndCheck(Writer, Model, First, Second, Cols, 2);
    return 0;
}
