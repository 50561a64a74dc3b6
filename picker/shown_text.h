// The text that the list shows for an item: escaped where the bytes cannot be shown as they
// are, and short enough for a pick item.
#pragma once

#include <string>
#include <string_view>

namespace tui::picker {

// Text itself when it is valid UTF-8 free of control characters (a pick item cuts it to 255
// bytes between characters); otherwise a copy in Scratch in which every invalid byte and the
// bytes of every control character (C0, DEL, C1) are written as \xNN, ending before the first
// piece that would take it beyond 255 bytes.
std::string_view ShownText(std::string_view Text, std::string& Scratch);

// The bytes of Shown that a pick item keeps: at most 255, cut between characters.
size_t CutLength(std::string_view Shown);
// The display columns of a shown text.
int ShownWidth(std::string_view Shown);

}  // namespace tui::picker
