// Fuzz target: arbitrary bytes as a file name. Its text must be valid UTF-8 without a control
// byte, show on screen exactly as it is, and every cut of it must end between two characters,
// never inside an escape.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/platform/text/escapes.h>
#include <picklist/platform/text/graphemes.h>

namespace {

bool HasControlByte(std::string_view Text) {
    for (char C : Text) {
        const auto Byte = static_cast<uint8_t>(C);
        if (Byte < 0x20 || Byte == 0x7F) return true;
    }
    return false;
}

// For each position of Text, whether a cut there would fall inside an escape.
std::vector<bool> InsideEscape(std::string_view Text) {
    std::vector<bool> Inside(Text.size() + 1, false);
    for (size_t I = 0; I < Text.size();) {
        if (Text[I] != '\\') {
            ++I;
            continue;
        }
        if (I + 1 == Text.size()) __builtin_trap();  // a lone backslash
        size_t End = I + 2;                          // "\\"
        if (Text[I + 1] == 'x') End = I + 4;
        if (Text[I + 1] == 'u') {
            const size_t Close = Text.find('}', I);
            if (Close == std::string_view::npos) __builtin_trap();
            End = Close + 1;
        }
        if (End > Text.size()) __builtin_trap();
        for (size_t J = I + 1; J < End; ++J) Inside[J] = true;
        I = End;
    }
    return Inside;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Name(reinterpret_cast<const char*>(Data), Size);
    const std::string Text = tui::EscapedText(Name, tui::TEscapePolicy::Escapes);
    if (!tui::IsValidUtf8(Text) || HasControlByte(Text)) __builtin_trap();
    if (tui::DisplayText(" " + Text) != " " + Text) __builtin_trap();
    const std::vector<bool> Inside = InsideEscape(Text);
    // The cuts that matter (the record's 12 bytes, a string's 255) and a little beyond.
    const size_t Longest = std::min<size_t>(Text.size(), 300);
    size_t Previous = 0;
    for (size_t Max = 0; Max <= Longest; ++Max) {
        const size_t Cut = tui::FitEscapedBytes(Text, Max);
        if (Cut > Max || Cut < Previous || Inside[Cut]) __builtin_trap();
        if (!tui::IsValidUtf8(std::string_view(Text).substr(0, Cut))) __builtin_trap();
        Previous = Cut;
    }
    if (tui::FitEscapedBytes(Text, Text.size()) != Text.size()) __builtin_trap();
    return 0;
}
