// Code page 437 glyph tables, UTF-8 encoding and decoding.
#include <algorithm>
#include <array>
#include <utility>

#include <picklist/platform/text/cp437.h>

namespace tui {

namespace {

// clang-format off
constexpr std::array<char16_t, 256> Glyphs = {
    // 0x00-0x1F: the PC symbols (0 shows as a space).
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20-0x7F: ASCII, with the house symbol at 0x7F.
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80-0xAF: accented letters, currency, punctuation.
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0-0xDF: shades, box drawing, blocks.
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xFF: Greek letters and mathematics.
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// Hands the UTF-8 bytes of a Unicode scalar to Put.
template <class TPut>
constexpr void EncodeUtf8(char32_t Ch, TPut Put) {
    // The lead byte carries the length and the top bits, each later byte six more bits. U+2302
    // takes the third branch: 0xE0 | 2, 0x80 | 0x0C, 0x80 | 0x02, that is E2 8C 82.
    if (Ch < 0x80) {
        Put(Ch);
    } else if (Ch < 0x800) {
        Put(0xC0 | (Ch >> 6));
        Put(0x80 | (Ch & 0x3F));
    } else if (Ch < 0x10000) {
        Put(0xE0 | (Ch >> 12));
        Put(0x80 | ((Ch >> 6) & 0x3F));
        Put(0x80 | (Ch & 0x3F));
    } else {
        Put(0xF0 | (Ch >> 18));
        Put(0x80 | ((Ch >> 12) & 0x3F));
        Put(0x80 | ((Ch >> 6) & 0x3F));
        Put(0x80 | (Ch & 0x3F));
    }
}

// A glyph's UTF-8 form; every glyph lies in the basic plane, so three bytes suffice.
struct TGlyphBytes {
    std::array<char, 3> Bytes{};
    uint8_t Size = 0;
};

constexpr TGlyphBytes EncodeGlyph(char32_t Ch) {
    TGlyphBytes G;
    // Size counts up as the bytes arrive. A fourth byte would index past Bytes, which the char16_t
    // table rules out.
    EncodeUtf8(Ch, [&G](char32_t Byte) { G.Bytes[G.Size++] = static_cast<char>(Byte); });
    return G;
}

constexpr std::array<TGlyphBytes, 256> BuildGlyphBytes() {
    std::array<TGlyphBytes, 256> Table{};
    for (size_t I = 0; I < Glyphs.size(); ++I) Table[I] = EncodeGlyph(Glyphs[I]);
    return Table;
}

constexpr std::array<TGlyphBytes, 256> GlyphBytes = BuildGlyphBytes();

// (glyph, code) for codes 1-255, sorted by glyph; code 0 shares its glyph with 32.
using TGlyphCode = std::pair<char16_t, uint8_t>;

constexpr std::array<TGlyphCode, 255> BuildReverse() {
    std::array<TGlyphCode, 255> Table{};
    for (size_t I = 1; I < Glyphs.size(); ++I) {
        Table[I - 1] = {Glyphs[I], static_cast<uint8_t>(I)};
    }
    // Pairs order by glyph first and by code second; the search in UnicodeToCp437 relies on this
    // order.
    std::sort(Table.begin(), Table.end());
    return Table;
}

constexpr std::array<TGlyphCode, 255> Reverse = BuildReverse();

bool IsContinuation(uint8_t Byte) {
    return (Byte & 0xC0) == 0x80;
}

// A lead byte's sequence length (0: no lead byte) and the allowed range of the second byte,
// which rules out overlong forms, surrogates and values above U+10FFFF.
struct TUtf8Lead {
    size_t Length;
    // The defaults are the full range of a continuation byte; LeadOf narrows them only for the
    // four leads that need it.
    uint8_t SecondMin = 0x80;
    uint8_t SecondMax = 0xBF;
};

// The order of the tests matters: E0 and ED must be caught before the general three-byte test, and
// F0 and F4 around the general four-byte one.
TUtf8Lead LeadOf(uint8_t Byte) {
    if (Byte < 0x80) return {1};
    // 80..BF are continuation bytes, and C0 and C1 could only start overlong forms of ASCII.
    if (Byte < 0xC2) return {0};
    if (Byte < 0xE0) return {2};
    // A second byte below A0 would encode a value under 0x800, which has a shorter form.
    if (Byte == 0xE0) return {3, 0xA0};
    // A second byte from A0 up would encode D800..DFFF, the surrogates.
    if (Byte == 0xED) return {3, 0x80, 0x9F};
    if (Byte < 0xF0) return {3};
    // Below 90 the value would be under 0x10000 and fit in three bytes.
    if (Byte == 0xF0) return {4, 0x90};
    if (Byte < 0xF4) return {4};
    // From 90 up the value would be 0x110000 or more.
    if (Byte == 0xF4) return {4, 0x80, 0x8F};
    return {0};
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t Code) {
    return Glyphs[Code];
}

int UnicodeToCp437(char32_t Ch) {
    // ASCII codes equal their characters. U+007F is excluded: it is no glyph of the table and ends
    // as -1, while code 127 belongs to U+2302.
    if (Ch >= 0x20 && Ch < 0x7F) return static_cast<int>(Ch);
    // The cast below keeps only 16 bits, and no glyph lies above them.
    if (Ch > 0xFFFF) return -1;
    // Code 0 sorts before every stored code, so the search lands on the glyph's own entry if there
    // is one: U+00E9 finds 0x82. Otherwise it lands on the next larger glyph or the end, hence the
    // check after it.
    auto It =
        std::lower_bound(Reverse.begin(), Reverse.end(), TGlyphCode{static_cast<char16_t>(Ch), 0});
    return It != Reverse.end() && It->first == Ch ? It->second : -1;
}

std::string_view Cp437GlyphUtf8(uint8_t Code) {
    const TGlyphBytes& G = GlyphBytes[Code];
    return {G.Bytes.data(), G.Size};
}

void AppendUtf8(std::string& Out, char32_t Ch) {
    if (Ch > 0x10FFFF || (Ch >= 0xD800 && Ch <= 0xDFFF)) Ch = 0xFFFD;
    EncodeUtf8(Ch, [&Out](char32_t Byte) { Out += static_cast<char>(Byte); });
}

// Bytes must not be empty, as the first byte is read unchecked. Length in the result tells the
// caller how far to advance, and it is at least 1.
TUtf8Char DecodeUtf8(std::string_view Bytes) {
    const auto First = static_cast<uint8_t>(Bytes[0]);
    const TUtf8Lead Lead = LeadOf(First);
    if (Lead.Length == 0) return {TUtf8Char::Invalid, 0, 1};
    if (Lead.Length == 1) return {TUtf8Char::Ok, First, 1};
    // Keeps the payload bits of the lead byte: length 2 leaves the mask 0x1F, length 3 0x0F,
    // length 4 0x07.
    char32_t Ch = First & (0xFFu >> (Lead.Length + 1));
    for (size_t I = 1; I < Lead.Length; ++I) {
        // Reached only when every byte so far fits, so E2 8C at the end is Partial with length 2,
        // and more input could complete it.
        if (I == Bytes.size()) return {TUtf8Char::Partial, 0, I};
        const auto Byte = static_cast<uint8_t>(Bytes[I]);
        const bool Fits =
            I == 1 ? Byte >= Lead.SecondMin && Byte <= Lead.SecondMax : IsContinuation(Byte);
        // Only the lead byte is given up, so decoding resumes right after it: in E2 8C 41, E2 and
        // 8C are each invalid and the 'A' survives.
        if (!Fits) return {TUtf8Char::Invalid, 0, 1};
        // For E2 8C 82 the value grows from 0x2 to 0x8C and then to 0x2302.
        Ch = (Ch << 6) | (Byte & 0x3F);
    }
    return {TUtf8Char::Ok, Ch, Lead.Length};
}

}  // namespace tui
