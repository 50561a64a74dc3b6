// TDrawBuffer: one line of cells that a view composes before writing it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/driver.h"

namespace tui {

class TDrawBuffer {
public:
    // Room for the widest line a view may write.
    static constexpr int MaxWidth = 1024;

    // Count cells from Indent get character Ch (unless 0) and attribute Attr (unless 0).
    void MoveChar(int Indent, char Ch, uint8_t Attr, int Count);
    // Writes Str from Indent in Attr (0 keeps the attributes); returns the cells written.
    int MoveStr(int Indent, std::string_view Str, uint8_t Attr);
    // Writes Str, "~" toggling between the low byte (normal) and high byte (highlight) of
    // Attrs; returns the cells written.
    int MoveCStr(int Indent, std::string_view Str, uint16_t Attrs);
    // Writes Count characters of Source from Indent in Attr (0 keeps the attributes).
    void MoveBuf(int Indent, const char* Source, uint8_t Attr, int Count);
    void PutChar(int Indent, char Ch);
    void PutAttribute(int Indent, uint8_t Attr);

    const TScreenCell* Data() const { return Cells.data(); }
    TScreenCell& operator[](int I) { return Cells[I]; }
    const TScreenCell& operator[](int I) const { return Cells[I]; }

private:
    bool InRange(int Indent) const { return Indent >= 0 && Indent < MaxWidth; }
    std::array<TScreenCell, MaxWidth> Cells{};
};

// The cell width of a "~"-marked text (the tildes take no room).
int CStrLen(std::string_view Str);
// The upper-cased (a..z) letter after the first "~" of a marked text, or 0 when it has none.
char HotKey(std::string_view Str);

}  // namespace tui
