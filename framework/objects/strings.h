// Heap strings: one block holding a length byte and that many bytes of UTF-8 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// Points to a block of exactly 1 + n bytes: the length n (1..255, unsigned) followed by the n
// bytes of text, with no terminator. The empty string is a null PString.
using PString = char*;

constexpr size_t MaxStrLen = 255;

// Null for an empty S; a longer S is cut to at most 255 bytes between two characters.
// Release with DisposeStr.
TUI_API PString NewStr(std::string_view S);
// Accepts null.
TUI_API void DisposeStr(PString P);

inline uint8_t StrLen(const char* P) {
    return P ? static_cast<uint8_t>(P[0]) : 0;
}

// The characters of P; empty for null.
inline std::string_view StrView(const char* P) {
    return P ? std::string_view(P + 1, StrLen(P)) : "";
}

}  // namespace tui
