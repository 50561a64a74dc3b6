// Unicode case folding of single code points, for matching text without regard to case.
#pragma once

#include <string>

#include <picklist/platform/export.h>

namespace tui {

// Appends the full case folding of Ch (one to three code points: "ß" folds to "ss"). A value
// that is no Unicode scalar is appended as it is.
TUI_API void AppendFolded(char32_t Ch, std::u32string& Out);

// Whether Ch is a letter with a lower-case form of its own (an upper-case or title-case one).
TUI_API bool HasLowerForm(char32_t Ch);

}  // namespace tui
