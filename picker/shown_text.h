// The text that the list shows for an item: escaped where the bytes cannot be shown as they
// are, and short enough for a pick item.
#pragma once

#include <string>
#include <string_view>

namespace tui::picker {

// Text itself when it shows truly as it is (a pick item cuts it to 255 bytes between
// characters); otherwise its escaped form (EscapedText, TEscapePolicy::Escapes: invalid bytes
// and C0 controls as \xHH, invisible and other hidden code points as \u{HHHH}, a backslash as
// \\) in Scratch, cut to 254 bytes (the list puts a blank before it) between characters and
// never inside an escape.
std::string_view ShownText(std::string_view Text, std::string& Scratch);

// The bytes of Shown that a pick item keeps: at most 255, cut between characters.
size_t CutLength(std::string_view Shown);
// The display columns of a shown text.
int ShownWidth(std::string_view Shown);

}  // namespace tui::picker
