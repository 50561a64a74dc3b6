// TTextOrder, the ways a pick collection orders its Texts, and the comparisons behind them.
#pragma once

#include <cstdint>
#include <string_view>

#include <picklist/platform/export.h>

namespace tui {

enum class TTextOrder : uint8_t {
    // Unsigned bytes, a proper prefix first; type-ahead finds only what starts with the
    // upper-cased key.
    Bytes,
    // A..Z as a..z, texts equal so compared in byte order: all-lower-case texts keep their
    // byte order, and a text sorts before the same text with more capitals.
    NoCase,
    // NoCase, but a run of digits against a run of digits compares as the number it writes,
    // shorter runs first among equal numbers ("file2" before "file10", "a7" before "a07").
    Natural,
    // The order the items came in; type-ahead searches forward from the focus.
    Input,
};

// Negative, zero or positive as A sorts before, with or after B; Input compares as NoCase.
TUI_API int CompareTexts(std::string_view A, std::string_view B, TTextOrder Order);
// Whether Text begins with Prefix, a..z equal to A..Z.
TUI_API bool StartsWithNoCase(std::string_view Text, std::string_view Prefix);

}  // namespace tui
