// TDrawBuffer: composing one line of cells.
#include "framework/views/draw_buffer.h"

#include <algorithm>

#include "framework/events/event.h"

namespace tui {

void TDrawBuffer::MoveChar(int Indent, char Ch, uint8_t Attr, int Count) {
    for (int I = std::max(Indent, 0); I < Indent + Count && I < MaxWidth; ++I) {
        if (Ch != 0) Cells[I].Char = static_cast<uint8_t>(Ch);
        if (Attr != 0) Cells[I].Attr = Attr;
    }
}

int TDrawBuffer::MoveStr(int Indent, std::string_view Str, uint8_t Attr) {
    MoveBuf(Indent, Str.data(), Attr, static_cast<int>(Str.size()));
    return static_cast<int>(Str.size());
}

int TDrawBuffer::MoveCStr(int Indent, std::string_view Str, uint16_t Attrs) {
    bool High = false;
    int X = Indent;
    for (char C : Str) {
        if (C == '~') {
            High = !High;
            continue;
        }
        if (InRange(X)) {
            Cells[X].Char = static_cast<uint8_t>(C);
            Cells[X].Attr = High ? uint8_t(Attrs >> 8) : uint8_t(Attrs & 0xFF);
        }
        ++X;
    }
    return X - Indent;
}

void TDrawBuffer::MoveBuf(int Indent, const char* Source, uint8_t Attr, int Count) {
    for (int I = 0; I < Count; ++I) {
        int X = Indent + I;
        if (!InRange(X)) continue;
        Cells[X].Char = static_cast<uint8_t>(Source[I]);
        if (Attr != 0) Cells[X].Attr = Attr;
    }
}

void TDrawBuffer::PutChar(int Indent, char Ch) {
    if (InRange(Indent)) Cells[Indent].Char = static_cast<uint8_t>(Ch);
}

void TDrawBuffer::PutAttribute(int Indent, uint8_t Attr) {
    if (InRange(Indent)) Cells[Indent].Attr = Attr;
}

int CStrLen(std::string_view Str) {
    return static_cast<int>(Str.size() - std::count(Str.begin(), Str.end(), '~'));
}

char HotKey(std::string_view Str) {
    size_t At = Str.find('~');
    if (At == std::string_view::npos || At + 1 >= Str.size()) return 0;
    return UpCase(Str[At + 1]);
}

}  // namespace tui
