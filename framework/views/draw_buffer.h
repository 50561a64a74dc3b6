// TDrawBuffer: one line of cells that a view composes before writing it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/terminal/driver.h>

namespace tui {

// Text is UTF-8 and laid out by display columns: a character two columns wide takes two
// cells, and one that would not fit whole (at the buffer's end, or at a limit) is left out.
// Overwriting half of a wide character blanks its other half. Single characters (MoveChar,
// PutChar) are code-page 437 codes, drawn as their glyphs.
class TUI_API TDrawBuffer {
public:
    // Room for the widest line a view may write.
    static constexpr int MaxWidth = 1024;

    // Count cells from Indent get the glyph of code Ch (unless 0) and attribute Attr (unless 0).
    void MoveChar(int Indent, char Ch, uint8_t Attr, int Count);
    // Writes Str from Indent in Attr (0 keeps the attributes), at most Limit columns of it;
    // returns the columns written.
    int MoveStr(int Indent, std::string_view Str, uint8_t Attr, int Limit = MaxWidth);
    // Writes Str, "~" toggling between the low byte (normal) and high byte (highlight) of
    // Attrs; returns the columns written.
    int MoveCStr(int Indent, std::string_view Str, uint16_t Attrs);
    // Writes the Count bytes of text at Source from Indent in Attr (0 keeps the attributes).
    void MoveBuf(int Indent, const char* Source, uint8_t Attr, int Count);
    // Cell Indent gets the glyph of code Ch.
    void PutChar(int Indent, char Ch);
    void PutAttribute(int Indent, uint8_t Attr);

    const TScreenCell* Data() const { return Cells.data(); }
    TScreenCell& operator[](int I) { return Cells[I]; }
    const TScreenCell& operator[](int I) const { return Cells[I]; }

private:
    bool InRange(int Indent) const { return Indent >= 0 && Indent < MaxWidth; }
    // Cell X is about to be overwritten: the other half of a wide character there is blanked.
    void Detach(int X);
    // Writes a cluster that fits at X (Attr 0 keeps the attribute); returns its columns.
    int PutCluster(int X, std::string_view Cluster, uint8_t Width, bool Complex, uint8_t Attr);
    std::array<TScreenCell, MaxWidth> Cells{};
};

// The display columns of a "~"-marked text (the tildes take no room).
TUI_API int CStrLen(std::string_view Str);
// The upper-cased (a..z) letter after the first "~" of a marked text, or 0 when it has none.
TUI_API char HotKey(std::string_view Str);

}  // namespace tui
