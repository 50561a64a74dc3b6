// File names as text: UTF-8 names shown as themselves, everything that could hide or fake a
// name shown as a readable escape, and cuts of such texts that never split a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// A file name's bytes as valid UTF-8 text. A valid name comes out as itself, except for what
// would not show truly on a screen, which becomes an escape so that different names stay
// different and the bytes can be read back from the text:
//   a byte that is not part of valid UTF-8       "\xHH"
//   a control character (C0, DEL, C1), a line or paragraph separator, a format character
//   (bidirectional controls, zero-width spaces and joiners, tags)          "\u{HHHH}"
//   a backslash                                   "\\"
// A joiner between two emoji of one sequence stays, so that the sequence shows as one emoji.
// A character that the screen would show otherwise than as itself after the blank that a list
// puts before a name (AppendDisplayCluster: a jamo without its syllable, a lone regional
// indicator) has its code points beyond ASCII escaped as well.
TUI_API std::string FileNameText(std::string_view Name);

// The bytes of the longest start of Text, of at most MaxBytes, that ends between two
// characters of a FileNameText result: between grapheme clusters, never inside an escape.
// A first cluster longer than MaxBytes is cut between its code points.
TUI_API size_t FitNameBytes(std::string_view Text, size_t MaxBytes);

}  // namespace tui
