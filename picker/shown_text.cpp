// Shown texts: a fast path for plain ASCII, escapes for what the screen cannot show truly.
#include "picker/shown_text.h"

#include <algorithm>
#include <cstdint>

#include <picklist/framework/objects/strings.h>
#include <picklist/platform/text/escapes.h>
#include <picklist/platform/text/graphemes.h>

namespace tui::picker {

namespace {

bool IsPrintableAscii(std::string_view Text) {
    return std::all_of(Text.begin(), Text.end(), [](char C) { return C >= 0x20 && C < 0x7F; });
}

}  // namespace

std::string_view ShownText(std::string_view Text, std::string& Scratch) {
    if (IsPrintableAscii(Text) && Text.find('\\') == std::string_view::npos) return Text;
    Scratch = EscapedText(Text, TEscapePolicy::Escapes);
    if (Scratch == Text) return Text;
    Scratch.resize(FitEscapedBytes(Scratch, MaxStrLen - 1));  // after the list's blank
    return Scratch;
}

size_t CutLength(std::string_view Shown) {
    return Shown.size() <= MaxStrLen ? Shown.size() : FitBytes(Shown, MaxStrLen);
}

int ShownWidth(std::string_view Shown) {
    return IsPrintableAscii(Shown) ? int(Shown.size()) : TextWidth(Shown);
}

}  // namespace tui::picker
