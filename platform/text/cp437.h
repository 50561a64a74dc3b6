// Code page 437 and UTF-8: glyphs of the 256 codes, the way back, and UTF-8 coding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// The IBM PC glyph of a code; 0 is a space, 1-31 and 127 are the PC symbols.
TUI_API char32_t Cp437ToUnicode(uint8_t Code);

// The code whose glyph is Ch, or -1. U+0020 gives 32 (never 0); each glyph has one code.
TUI_API int UnicodeToCp437(char32_t Ch);

// The UTF-8 bytes of a code's glyph (never a control byte).
TUI_API std::string_view Cp437GlyphUtf8(uint8_t Code);

// Appends Ch as UTF-8; a value that is no Unicode scalar becomes U+FFFD.
TUI_API void AppendUtf8(std::string& Out, char32_t Ch);

// The first UTF-8 character of some bytes.
struct TUI_API TUtf8Char {
    enum TStatus : uint8_t {
        Ok,       // Ch is valid and Length bytes long
        Partial,  // all of Bytes is a valid start of a longer character
        Invalid,  // the first byte starts no valid character; Length is 1
    };
    TStatus Status = Invalid;
    char32_t Ch = 0;
    size_t Length = 0;
};
// Rejects overlong forms, surrogates and values above U+10FFFF. Bytes must not be empty.
TUI_API TUtf8Char DecodeUtf8(std::string_view Bytes);

}  // namespace tui
