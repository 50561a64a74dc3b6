// Text that must show truly: one function for every place that shows text, with a policy for
// what becomes of the characters that a screen would not show as themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

enum class TEscapePolicy : uint8_t {
    // A program's own strings (titles, labels, item texts): nothing is escaped; each invalid
    // byte and C1 control shows as U+FFFD, each C0 control and DEL as its PC symbol, and
    // invisible format characters are left out (see DisplayText).
    Symbols,
    // Texts from outside, where one must never pass for another (file names, the pick
    // command's lines): everything that would not show truly becomes a readable escape, and
    // the bytes can be read back from the text:
    //   a byte that is not part of valid UTF-8, a C0 control, DEL        "\xHH"
    //   a C1 control, a line or paragraph separator, a format character (bidirectional
    //   controls, zero-width spaces and joiners, tags), a default-ignorable code point
    //   (U+034F, U+17B4, U+17B5, fillers ...), a variation selector after a character
    //   without such variants, an unassigned code point                  "\u{HHHH}"
    //   a backslash                                                       "\\"
    // A joiner between two emoji of one sequence, the emoji selectors (U+FE0E, U+FE0F) after
    // an emoji and the tags of a flag stay. A character that the screen would show otherwise
    // than as itself after a blank (a jamo without its syllable, a lone regional indicator) has
    // its code points beyond ASCII escaped as well.
    Escapes,
};

// Text as Policy shows it: valid UTF-8 without control codes, either way.
TUI_API std::string EscapedText(std::string_view Text, TEscapePolicy Policy);

// The bytes of the longest start of Text, of at most MaxBytes, that ends between two
// characters of an Escapes result: between grapheme clusters, never inside an escape.
// A first cluster longer than MaxBytes is cut between its code points.
TUI_API size_t FitEscapedBytes(std::string_view Text, size_t MaxBytes);

}  // namespace tui
