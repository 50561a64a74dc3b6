// String helpers of the pick-list components: MaxWord, UpperStr, RepeatChar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// The larger of A and B, compared unsigned.
TUI_API uint16_t MaxWord(uint16_t A, uint16_t B);
// A copy of S (at most its first 255 bytes, cut between characters) with a..z turned into
// A..Z; every other byte is kept.
TUI_API std::string UpperStr(std::string_view S);
// Sets S to Count copies of the glyph of code-page code Ch (as UTF-8).
TUI_API void RepeatChar(std::string& S, uint8_t Count, char Ch);

}  // namespace tui
