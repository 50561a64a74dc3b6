// TDrawBuffer: composing one line of cells.
#include <algorithm>

#include <picklist/framework/events/event.h>
#include <picklist/framework/views/draw_buffer.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

// Composes a line of cells while keeping both halves of double-width characters consistent. Text
// goes through MoveStr, which splits it into grapheme clusters and hands them to PutCluster;
// MoveCStr and MoveBuf build on it. Glyph writes call Detach first, so that half of an old wide
// character is not left behind. Positions outside the buffer are clipped, and columns to the left
// of it still count towards the width that MoveStr returns.
void TDrawBuffer::MoveChar(int Indent, char Ch, uint8_t Attr, int Count) {
    const int End = std::min(Indent + std::max(Count, 0), MaxWidth);
    for (int I = std::max(Indent, 0); I < End; ++I) {
        if (Ch != 0) {
            Detach(I);
            Cells[I].SetGlyph(static_cast<uint8_t>(Ch));
        }
        if (Attr != 0) Cells[I].Attr = Attr;
    }
}

int TDrawBuffer::MoveStr(int Indent, std::string_view Str, uint8_t Attr, int Limit) {
    // The sum is made in 64 bits so that a large Indent plus Limit cannot overflow before it is
    // cut to MaxWidth.
    const int End = int(std::min<int64_t>(int64_t(Indent) + std::max(Limit, 0), MaxWidth));
    int X = Indent;
    while (!Str.empty() && X < End) {
        const TGrapheme G = NextGrapheme(Str);
        if (X + G.Width > End) {  // a wide character cut by the limit shows as a blank
            MoveChar(X, ' ', Attr, End - X);
            X = End;
            break;
        }
        // A cluster without width is skipped, since it has no cell to go into.
        if (G.Width > 0) X += PutCluster(X, Str.substr(0, G.Length), G.Width, G.Complex, Attr);
        Str.remove_prefix(G.Length);
    }
    return X - Indent;
}

int TDrawBuffer::MoveCStr(int Indent, std::string_view Str, uint16_t Attrs) {
    bool High = false;
    int X = Indent;
    while (!Str.empty()) {
        const size_t Tilde = Str.find('~');
        const uint8_t Attr = High ? uint8_t(Attrs >> 8) : uint8_t(Attrs & 0xFF);
        // Without a further tilde, substr takes the whole rest and the loop ends. "[~x~]" gives
        // "[" the low byte, "x" the high byte and "]" the low byte again, in three columns.
        X += MoveStr(X, Str.substr(0, Tilde), Attr);
        if (Tilde == std::string_view::npos) break;
        Str.remove_prefix(Tilde + 1);
        High = !High;
    }
    return X - Indent;
}

void TDrawBuffer::MoveBuf(int Indent, const char* Source, uint8_t Attr, int Count) {
    MoveStr(Indent, std::string_view(Source, size_t(std::max(Count, 0))), Attr);
}

void TDrawBuffer::PutChar(int Indent, char Ch) {
    if (!InRange(Indent)) return;
    Detach(Indent);
    Cells[Indent].SetGlyph(static_cast<uint8_t>(Ch));
}

void TDrawBuffer::PutAttribute(int Indent, uint8_t Attr) {
    if (InRange(Indent)) Cells[Indent].Attr = Attr;
}

void TDrawBuffer::Detach(int X) {
    // Reads the old contents to find the other half, so it must run before the cell is
    // overwritten.
    if (Cells[X].IsTail() && X > 0) Cells[X - 1].SetBlank();
    if (Cells[X].IsWide() && X + 1 < MaxWidth) Cells[X + 1].SetBlank();
}

int TDrawBuffer::PutCluster(int X, std::string_view Cluster, uint8_t Width, bool Complex,
                            uint8_t Attr) {
    if (X < 0) {  // left of the buffer: only the part that reaches into it, as blanks
        // A wide cluster at -1 blanks column 0; further left the count is zero or less and nothing
        // is written.
        MoveChar(0, ' ', Attr, X + Width);
        return Width;
    }
    Detach(X);
    TScreenCell& Cell = Cells[X];
    Cell.SetCluster(Cluster, Width, Complex);
    if (Attr != 0) Cell.Attr = Attr;
    if (Width == 2) {
        // This blanks the tail of another wide character starting at X + 1. It cannot hit the new
        // cell at X, because the first Detach already turned an old tail at X + 1 into a blank.
        Detach(X + 1);
        Cells[X + 1].SetTail(Cell.Attr);
    }
    return Width;
}

int CStrLen(std::string_view Str) {
    int Width = 0;
    for (size_t Tilde; (Tilde = Str.find('~')) != std::string_view::npos;) {
        Width += TextWidth(Str.substr(0, Tilde));
        Str.remove_prefix(Tilde + 1);
    }
    return Width + TextWidth(Str);
}

char HotKey(std::string_view Str) {
    size_t At = Str.find('~');
    if (At == std::string_view::npos || At + 1 >= Str.size()) return 0;
    return UpCase(Str[At + 1]);
}

}  // namespace tui
