// TKeyText: building a key's text from UTF-8 or a classic key code; the classic code of a char.
#include <string>

#include <picklist/platform/terminal/key_codes.h>
#include <picklist/platform/terminal/key_text.h>
#include <picklist/platform/text/cp437.h>

namespace tui {

namespace {

constexpr char32_t Replacement = 0xFFFD;

}  // namespace

bool IsTextChar(char32_t Ch) {
    const bool Control = Ch < 0x20 || (Ch >= 0x7F && Ch <= 0x9F);
    const bool Surrogate = Ch >= 0xD800 && Ch <= 0xDFFF;
    return !Control && !Surrogate && Ch <= 0x10FFFF;
}

uint16_t KeyCodeOfChar(char32_t Ch) {
    if (Ch >= ' ' && Ch < 0x7F) {
        return static_cast<uint16_t>(ScanCodeOf(static_cast<uint8_t>(Ch)) << 8 | Ch);
    }
    // The lookup also finds codes below 0x80 for glyphs such as U+263A (1) and U+2302 (127). Those
    // numbers are control codes in a key code, so they give 0, as does -1 for no match.
    const int Code = UnicodeToCp437(Ch);
    return Code >= 0x80 ? static_cast<uint16_t>(Code) : 0;
}

TKeyText::TKeyText(std::string_view Utf8) {
    while (!Utf8.empty()) {
        const TUtf8Char C = DecodeUtf8(Utf8);
        if (C.Status != TUtf8Char::Ok) {
            // Append returns false for a full buffer and for a control character alike. U+FFFD is
            // a text character, so here false can only mean full; below, IsTextChar is asked first
            // so that a control character is skipped without ending the loop.
            if (!Append(Replacement)) return;
        } else if (IsTextChar(C.Ch) && !Append(C.Ch)) {
            return;
        }
        Utf8.remove_prefix(C.Status == TUtf8Char::Partial ? Utf8.size() : C.Length);
    }
}

TKeyText TKeyText::OfKeyCode(uint16_t KeyCode) {
    const auto Ch = static_cast<uint8_t>(KeyCode & 0xFF);
    TKeyText Text;
    // Codes 1..31 have printable glyphs too, which Append would accept, so they are ruled out
    // here.
    if (Ch >= ' ' && Ch != 0x7F) Text.Append(Cp437ToUnicode(Ch));
    return Text;
}

bool TKeyText::Append(char32_t Ch) {
    if (!IsTextChar(Ch)) return false;
    std::string Encoded;
    AppendUtf8(Encoded, Ch);
    if (Size + Encoded.size() > Capacity) return false;
    Encoded.copy(Bytes.data() + Size, Encoded.size());
    Size = static_cast<uint8_t>(Size + Encoded.size());
    return true;
}

}  // namespace tui
