// TScreenCell: what one cell of the screen shows, a user-perceived character and an attribute.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// A cell holds the display form of one grapheme cluster (see DisplayText) as inline UTF-8 and
// an attribute (foreground low nibble, background high nibble, in the classic colour order).
// A character two columns wide takes two cells: a Wide cell with its text and a Tail cell
// without text right of it. A display form longer than TextCapacity is kept whole in a store
// of such forms that lives as long as the program, and the cell refers to it (equal forms, equal
// references); one longer than MaxClusterBytes, or beyond what the store holds, shows as
// U+FFFD.
struct TUI_API TScreenCell {
    static constexpr size_t TextCapacity = 13;
    static constexpr size_t MaxClusterBytes = 64;
    enum TKind : uint8_t {
        Narrow = 0,
        Wide = 1,     // the left half of a two-column character
        Tail = 2,     // the right half of the Wide cell on its left
        Complex = 4,  // flag: terminals disagree about the width of this character
        Stored = 8,   // flag: Bytes hold the index of the text in the store of long forms
    };

    TScreenCell() = default;
    // A cell showing the first character of Text (two columns wide or not, as it is; the caller
    // puts the Tail of a wide one) in attribute AAttr.
    TScreenCell(std::string_view Text, uint8_t AAttr);

    // Invariant: bytes past Size are zero, so that equal cells compare equal.
    std::array<char, TextCapacity> Bytes{' '};
    uint8_t Size = 1;
    uint8_t Kind = Narrow;
    uint8_t Attr = 0x07;

    std::string_view Text() const {
        return Kind & Stored ? StoredText() : std::string_view{Bytes.data(), Size};
    }
    bool IsWide() const { return (Kind & 3) == Wide; }
    bool IsTail() const { return (Kind & 3) == Tail; }
    bool IsComplex() const { return (Kind & Complex) != 0; }
    // Makes this a one-column cell showing the glyph of a code-page 437 code.
    void SetGlyph(uint8_t Code);
    // Makes this a blank one-column cell, keeping the attribute.
    void SetBlank() { SetGlyph(' '); }
    // Makes this the right half of a wide character in attribute AAttr.
    void SetTail(uint8_t AAttr);
    // Sets the display form of a cluster whose width is 1 or 2 (see NextGrapheme).
    void SetCluster(std::string_view Cluster, uint8_t Width, bool IsComplexCluster);

    friend bool operator==(const TScreenCell&, const TScreenCell&) = default;

private:
    std::string_view StoredText() const;
};

// The cell of a code-page 437 code's glyph in attribute Attr.
TUI_API TScreenCell GlyphCell(uint8_t Code, uint8_t Attr = 0x07);

}  // namespace tui
