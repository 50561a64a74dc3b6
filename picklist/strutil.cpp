// String helpers of the pick-list components: MaxWord, UpperStr, RepeatChar.
#include <picklist/framework/objects/strings.h>
#include <picklist/picklist/strutil.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

// Stateless text helpers: one compares two words, one returns a new string, and one overwrites the
// caller's.
uint16_t MaxWord(uint16_t A, uint16_t B) {
    return A >= B ? A : B;
}

std::string UpperStr(std::string_view S) {
    std::string Result(S.substr(0, FitBytes(S, MaxStrLen)));
    for (char& Ch : Result) {
        // Bytes of multi-byte UTF-8 characters are 0x80 or above, so this range test leaves them
        // whole.
        if (Ch >= 'a' && Ch <= 'z') Ch = static_cast<char>(Ch - ('a' - 'A'));
    }
    return Result;
}

void RepeatChar(std::string& S, uint8_t Count, char Ch) {
    const std::string_view Glyph = Cp437GlyphUtf8(static_cast<uint8_t>(Ch));
    S.clear();
    // Ten copies of a three-byte glyph reserve 30 bytes.
    S.reserve(Count * Glyph.size());
    for (int I = 0; I < Count; ++I) S += Glyph;
}

}  // namespace tui
