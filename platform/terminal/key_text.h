// TKeyText: the UTF-8 text that a key types, carried beside its classic key code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// At most Capacity bytes of well-formed UTF-8 without control codes (C0, DEL, C1): the
// character a key types, or nothing for keys that type none (cursor keys, Alt+letter, ...).
class TUI_API TKeyText {
public:
    static constexpr size_t Capacity = 15;

    TKeyText() = default;
    // The characters of Utf8 as far as they fit whole: an invalid byte, or an incomplete
    // character at the end, as U+FFFD; control characters left out.
    explicit TKeyText(std::string_view Utf8);
    // The glyph of a classic key code's character when that character is printable (32..255
    // but 127); else nothing.
    static TKeyText OfKeyCode(uint16_t KeyCode);

    // Appends Ch when it is a Unicode scalar value that is no control character and fits;
    // returns whether it did.
    bool Append(char32_t Ch);

    std::string_view View() const { return {Bytes.data(), Size}; }
    bool Empty() const { return Size == 0; }

    friend bool operator==(const TKeyText&, const TKeyText&) = default;

private:
    // Invariant: bytes past Size are zero, so that equal texts compare equal.
    std::array<char, Capacity> Bytes{};
    uint8_t Size = 0;
};

// Whether Ch may stand in a key's text: a Unicode scalar value that is no control character.
TUI_API bool IsTextChar(char32_t Ch);

// The classic key code of typing Ch without modifiers: a printable ASCII character with its
// key's scan code, another character of code page 437 its code (128..255) with scan code 0,
// any other character 0 (its text alone says what was typed).
TUI_API uint16_t KeyCodeOfChar(char32_t Ch);

}  // namespace tui
