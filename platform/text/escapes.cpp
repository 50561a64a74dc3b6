// Escapes: the screen's own forms, or readable escapes for everything that would not show truly.
#include <utf8proc.h>

#include <algorithm>

#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/escapes.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

constexpr char32_t Joiner = 0x200D;

const utf8proc_property_t& PropertyOf(char32_t Ch) {
    return *utf8proc_get_property(static_cast<int32_t>(Ch));
}

bool IsPictographic(char32_t Ch) {
    return PropertyOf(Ch).boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
}

// A base that has an emoji and a text presentation: an emoji, or a keycap's character.
bool HasPresentations(char32_t Ch) {
    return IsPictographic(Ch) || Ch == '#' || Ch == '*' || (Ch >= '0' && Ch <= '9');
}

bool IsTag(char32_t Ch) {
    return Ch >= 0xE0020 && Ch <= 0xE007F;
}

// Code points that a screen would not show as themselves, or not at all: controls, line and
// paragraph separators, format characters, default-ignorable and unassigned code points.
bool IsHidden(char32_t Ch) {
    const utf8proc_property_t& P = PropertyOf(Ch);
    const auto Category = static_cast<utf8proc_category_t>(P.category);
    return Category == UTF8PROC_CATEGORY_CC || Category == UTF8PROC_CATEGORY_CF ||
           Category == UTF8PROC_CATEGORY_ZL || Category == UTF8PROC_CATEGORY_ZP ||
           Category == UTF8PROC_CATEGORY_CN || P.ignorable;
}

// Printable ASCII without the backslash: such a text is its own escaped form.
bool IsPlain(std::string_view Text) {
    return std::all_of(Text.begin(), Text.end(),
                       [](char C) { return C >= 0x20 && C < 0x7F && C != '\\'; });
}

bool IsPrintableAscii(std::string_view Text) {
    return std::all_of(Text.begin(), Text.end(), [](char C) { return C >= 0x20 && C < 0x7F; });
}

// Printable ASCII with its backslashes doubled: its escaped form, each character its own
// cluster.
std::string DoubledBackslashes(std::string_view Text) {
    std::string Out;
    Out.reserve(Text.size() + 8);
    for (size_t At = 0; At < Text.size();) {
        const size_t Slash = std::min(Text.find('\\', At), Text.size());
        Out.append(Text.substr(At, Slash - At));
        if (Slash < Text.size()) Out += "\\\\";
        At = Slash + 1;
    }
    return Out;
}

void AppendHex(std::string& Out, uint32_t Value, int MinDigits) {
    char Digits[8];
    int Count = 0;
    do {
        Digits[Count++] = "0123456789ABCDEF"[Value & 0xF];
        Value >>= 4;
    } while (Value != 0 || Count < MinDigits);
    while (Count > 0) Out += Digits[--Count];
}

void AppendByteEscape(std::string& Out, uint8_t Byte) {
    Out += "\\x";
    AppendHex(Out, Byte, 2);
}

void AppendCodePointEscape(std::string& Out, char32_t Ch) {
    if (Ch < 0x80) {
        AppendByteEscape(Out, uint8_t(Ch));
        return;
    }
    Out += "\\u{";
    AppendHex(Out, Ch, 4);
    Out += '}';
}

// Whether the next code point of Rest, if any, is an emoji.
bool PictographicNext(std::string_view Rest) {
    if (Rest.empty()) return false;
    const TUtf8Char C = DecodeUtf8(Rest);
    return C.Status == TUtf8Char::Ok && IsPictographic(C.Ch);
}

// Text with every invalid byte, backslash and hidden code point escaped.
std::string EscapeHidden(std::string_view Text) {
    std::string Out;
    Out.reserve(Text.size() + 8);
    // Whether the code points since the last emoji all extend it (skin tones, presentation).
    bool InEmoji = false;
    char32_t Previous = 0;
    while (!Text.empty()) {
        const TUtf8Char C = DecodeUtf8(Text);
        if (C.Status != TUtf8Char::Ok) {
            AppendByteEscape(Out, static_cast<uint8_t>(Text[0]));
            Text.remove_prefix(1);
            InEmoji = false;
            Previous = 0;
            continue;
        }
        const std::string_view Bytes = Text.substr(0, C.Length);
        Text.remove_prefix(C.Length);
        const bool Stays = (C.Ch == Joiner && InEmoji && PictographicNext(Text)) ||
                           ((C.Ch == 0xFE0E || C.Ch == 0xFE0F) && HasPresentations(Previous)) ||
                           (IsTag(C.Ch) && InEmoji);
        if (C.Ch == '\\') {
            Out += "\\\\";
        } else if (IsHidden(C.Ch) && !Stays) {
            AppendCodePointEscape(Out, C.Ch);
        } else {
            Out += Bytes;
        }
        InEmoji = IsPictographic(C.Ch) ||
                  (InEmoji && PropertyOf(C.Ch).boundclass == UTF8PROC_BOUNDCLASS_EXTEND);
        Previous = C.Ch;
    }
    return Out;
}

// Escapes the code points beyond ASCII of each cluster that the screen would not show as it
// is (AppendDisplayCluster), with the blank before it that a list puts before a name: a base
// that a mark needs and lacks, a regional indicator or a jamo that would join the next cell.
// False when there was none. ASCII stays, so an escape can be read back as before.
bool EscapeUnshowable(std::string& Text) {
    const std::string Shown = " " + Text;
    std::string Out;
    std::string Display;
    bool Changed = false;
    ForEachGrapheme(Shown, [&](std::string_view Cluster, const TGrapheme&) {
        Display.clear();
        AppendDisplayCluster(Cluster, Display);
        if (Display == Cluster) {
            Out += Cluster;
            return;
        }
        Changed = true;
        while (!Cluster.empty()) {
            const TUtf8Char C = DecodeUtf8(Cluster);
            if (C.Ch < 0x80) {
                Out += Cluster[0];
            } else {
                AppendCodePointEscape(Out, C.Ch);
            }
            Cluster.remove_prefix(C.Length);
        }
    });
    if (Changed) Text = Out.substr(1);
    return Changed;
}

// The bytes of the escape at the start of Text, which starts with a backslash.
size_t EscapeLength(std::string_view Text) {
    if (Text.size() >= 3 && Text[1] == 'u' && Text[2] == '{') {
        const size_t End = Text.find('}');
        if (End != std::string_view::npos) return End + 1;
    }
    if (Text.size() >= 4 && Text[1] == 'x') return 4;
    return std::min<size_t>(2, Text.size());
}

}  // namespace

std::string EscapedText(std::string_view Text, TEscapePolicy Policy) {
    if (Policy == TEscapePolicy::Symbols) return DisplayText(Text);
    if (IsPlain(Text)) return std::string(Text);
    if (IsPrintableAscii(Text)) return DoubledBackslashes(Text);
    std::string Escaped = EscapeHidden(Text);
    // An escape could leave a neighbour without what it joined, so until nothing is left.
    while (EscapeUnshowable(Escaped)) {
    }
    return Escaped;
}

size_t FitEscapedBytes(std::string_view Text, size_t MaxBytes) {
    if (Text.size() <= MaxBytes) return Text.size();
    // Plain characters up to the cut and ASCII after it: the cut is between two characters.
    if (IsPlain(Text.substr(0, MaxBytes)) && uint8_t(Text[MaxBytes]) < 0x80) {
        return MaxBytes;
    }
    size_t At = 0;
    while (At < Text.size()) {
        if (Text[At] == '\\') {
            const size_t Next = At + EscapeLength(Text.substr(At));
            if (Next > MaxBytes) break;
            At = Next;
            continue;
        }
        // Up to the next escape, which always starts a character of its own.
        const std::string_view Plain = Text.substr(At, Text.find('\\', At) - At);
        const size_t Fit = FitBytes(Plain, MaxBytes - At);
        At += Fit;
        if (Fit < Plain.size()) break;
    }
    return At;
}

}  // namespace tui
