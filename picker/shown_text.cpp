// Shown texts: a fast path for plain ASCII, escapes for what the screen cannot show truly.
#include "picker/shown_text.h"

#include <cstdint>
#include <cstring>

#include <picklist/framework/objects/strings.h>
#include <picklist/platform/text/escapes.h>
#include <picklist/platform/text/graphemes.h>

namespace tui::picker {

namespace {

constexpr uint64_t Ones = ~uint64_t(0) / 255;  // 0x01 in each byte

// Whether some byte of Word is below N (at most 0x80), or above N (below 0x80).
bool SomeBelow(uint64_t Word, uint64_t N) {
    return ((Word - Ones * N) & ~Word & Ones * 0x80) != 0;
}
bool SomeAbove(uint64_t Word, uint64_t N) {
    return (((Word + Ones * (127 - N)) | Word) & Ones * 0x80) != 0;
}

// Whether no byte of Text is below a space or above '~' (nor a backslash, with NoBackslash).
// Eight bytes at a time: a test a byte reads about one a cycle.
bool IsPrintableAscii(std::string_view Text, bool NoBackslash = false) {
    size_t I = 0;
    for (; I + 8 <= Text.size(); I += 8) {
        uint64_t Word;
        std::memcpy(&Word, Text.data() + I, 8);
        if (SomeBelow(Word, 0x20) || SomeAbove(Word, 0x7E)) return false;
        if (NoBackslash && SomeBelow(Word ^ Ones * '\\', 1)) return false;
    }
    for (; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C < 0x20 || C > 0x7E || (NoBackslash && C == '\\')) return false;
    }
    return true;
}

}  // namespace

std::string_view ShownText(std::string_view Text, std::string& Scratch) {
    if (IsPrintableAscii(Text, true)) return Text;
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
