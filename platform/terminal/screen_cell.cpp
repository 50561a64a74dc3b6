// Screen cells: glyphs of code-page codes and display forms of grapheme clusters.
#include <algorithm>
#include <string>

#include <picklist/platform/terminal/screen_cell.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

// The glyph text of every code-page code, made once.
struct TGlyphTable {
    TGlyphTable() {
        for (int Code = 0; Code < 256; ++Code) {
            const std::string_view Glyph = Cp437GlyphUtf8(uint8_t(Code));
            TScreenCell& Cell = Cells[size_t(Code)];
            Cell.Bytes.fill(0);
            std::copy(Glyph.begin(), Glyph.end(), Cell.Bytes.begin());
            Cell.Size = uint8_t(Glyph.size());
        }
    }
    std::array<TScreenCell, 256> Cells;
};

const TGlyphTable& Glyphs() {
    static const TGlyphTable Table;
    return Table;
}

// The end of the last whole UTF-8 character of Text within Limit bytes.
size_t CodePointCut(std::string_view Text, size_t Limit) {
    if (Text.size() <= Limit) return Text.size();
    size_t At = Limit;
    while (At > 0 && (uint8_t(Text[At]) & 0xC0) == 0x80) --At;
    return At;
}

}  // namespace

TScreenCell::TScreenCell(std::string_view Text, uint8_t AAttr) : Attr(AAttr) {
    if (Text.empty()) return;
    const TGrapheme G = NextGrapheme(Text);
    SetCluster(Text.substr(0, G.Length), G.Width, G.Complex);
}

void TScreenCell::SetGlyph(uint8_t Code) {
    const TScreenCell& Glyph = Glyphs().Cells[Code];
    Bytes = Glyph.Bytes;
    Size = Glyph.Size;
    Kind = Narrow;
}

void TScreenCell::SetTail(uint8_t AAttr) {
    Bytes.fill(0);
    Size = 0;
    Kind = Tail;
    Attr = AAttr;
}

void TScreenCell::SetCluster(std::string_view Cluster, uint8_t Width, bool IsComplexCluster) {
    Bytes.fill(0);
    if (Cluster.size() == 1 && uint8_t(Cluster[0]) >= 0x20 && uint8_t(Cluster[0]) < 0x7F) {
        Bytes[0] = Cluster[0];
        Size = 1;
    } else {
        thread_local std::string Shown;  // reused, so drawing allocates nothing
        Shown.clear();
        AppendDisplayCluster(Cluster, Shown);
        const size_t N = CodePointCut(Shown, TextCapacity);
        std::copy_n(Shown.begin(), N, Bytes.begin());
        Size = uint8_t(N);
    }
    Kind = uint8_t((Width == 2 ? Wide : Narrow) | (IsComplexCluster ? Complex : 0));
}

TScreenCell GlyphCell(uint8_t Code, uint8_t Attr) {
    TScreenCell Cell = Glyphs().Cells[Code];
    Cell.Attr = Attr;
    return Cell;
}

}  // namespace tui
