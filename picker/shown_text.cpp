// Shown texts: a fast path for plain ASCII, escapes for what the screen cannot show as is.
#include "picker/shown_text.h"

#include <algorithm>
#include <cstdint>

#include <picklist/framework/objects/strings.h>
#include <picklist/platform/text/graphemes.h>

namespace tui::picker {

namespace {

bool IsPrintableAscii(uint8_t B) {
    return B >= 0x20 && B < 0x7F;
}

bool IsPlainAscii(std::string_view Text) {
    return std::all_of(Text.begin(), Text.end(), [](char C) { return IsPrintableAscii(C); });
}

// The length of the well-formed UTF-8 sequence at the start of S (which is not empty), or 0.
size_t SequenceLength(std::string_view S) {
    const uint8_t B0 = S[0];
    size_t Length;
    uint32_t Lowest;
    if (B0 < 0x80) return 1;
    if (B0 >= 0xC2 && B0 <= 0xDF) {
        Length = 2, Lowest = 0x80;
    } else if (B0 >= 0xE0 && B0 <= 0xEF) {
        Length = 3, Lowest = 0x800;
    } else if (B0 >= 0xF0 && B0 <= 0xF4) {
        Length = 4, Lowest = 0x10000;
    } else {
        return 0;
    }
    if (S.size() < Length) return 0;
    uint32_t Code = B0 & (0x7F >> Length);
    for (size_t I = 1; I < Length; ++I) {
        const uint8_t B = S[I];
        if ((B & 0xC0) != 0x80) return 0;
        Code = Code << 6 | (B & 0x3F);
    }
    const bool Surrogate = Code >= 0xD800 && Code <= 0xDFFF;
    return Code < Lowest || Code > 0x10FFFF || Surrogate ? 0 : Length;
}

// A control character: C0, DEL, or C1 (U+0080 .. U+009F, the bytes C2 80 .. C2 9F).
bool IsControl(std::string_view Sequence) {
    const uint8_t B0 = Sequence[0];
    if (Sequence.size() == 1) return !IsPrintableAscii(B0);
    return B0 == 0xC2 && uint8_t(Sequence[1]) < 0xA0;
}

bool NeedsEscapes(std::string_view Text) {
    while (!Text.empty()) {
        const size_t Length = SequenceLength(Text);
        if (Length == 0 || IsControl(Text.substr(0, Length))) return true;
        Text.remove_prefix(Length);
    }
    return false;
}

void AppendEscaped(std::string& Out, std::string_view Bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (uint8_t B : Bytes) Out.append({'\\', 'x', Hex[B >> 4], Hex[B & 15]});
}

}  // namespace

std::string_view ShownText(std::string_view Text, std::string& Scratch) {
    if (IsPlainAscii(Text) || !NeedsEscapes(Text)) return Text;
    Scratch.clear();
    while (!Text.empty()) {
        const size_t Length = SequenceLength(Text);
        const std::string_view Piece = Text.substr(0, std::max<size_t>(Length, 1));
        const bool Escaped = Length == 0 || IsControl(Piece);
        if (Scratch.size() + (Escaped ? 4 * Piece.size() : Piece.size()) > MaxStrLen) break;
        if (Escaped) {
            AppendEscaped(Scratch, Piece);
        } else {
            Scratch.append(Piece);
        }
        Text.remove_prefix(Piece.size());
    }
    return Scratch;
}

size_t CutLength(std::string_view Shown) {
    return Shown.size() <= MaxStrLen ? Shown.size() : FitBytes(Shown, MaxStrLen);
}

int ShownWidth(std::string_view Shown) {
    return IsPlainAscii(Shown) ? int(Shown.size()) : TextWidth(Shown);
}

}  // namespace tui::picker
