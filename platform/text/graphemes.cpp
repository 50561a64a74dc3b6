// Grapheme clusters and display widths from utf8proc's tables, over our own UTF-8 decoder.
#include <utf8proc.h>

#include <algorithm>
#include <iterator>

#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

constexpr char32_t Joiner = 0x200D;
constexpr char32_t EmojiPresentation = 0xFE0F;
constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

struct TRange {
    char32_t First, Last;
};

// Code points whose width terminals disagree about, drawn two columns wide here, in order: the
// ranges that glibc and the terminals' own tables make wide and utf8proc narrow (U+3248-324F,
// U+4DC0-4DFF), and the wide code points of Unicode 13 and later, which older tables make
// narrow or drop.
constexpr TRange DisputedRanges[] = {
    {0x31BB, 0x31BF},   {0x3248, 0x324F},   {0x4DB6, 0x4DBF},   {0x4DC0, 0x4DFF},
    {0x9FF0, 0x9FFF},   {0x16FE4, 0x16FE4}, {0x16FF0, 0x16FF1}, {0x18AF3, 0x18CD5},
    {0x18D00, 0x18D08}, {0x1AFF0, 0x1AFF3}, {0x1AFF5, 0x1AFFB}, {0x1AFFD, 0x1AFFE},
    {0x1B11F, 0x1B122}, {0x1B132, 0x1B132}, {0x1B155, 0x1B155}, {0x2A6D7, 0x2A6DF},
    {0x2B735, 0x2B739}, {0x30000, 0x3134A}, {0x31350, 0x323AF},
};
static_assert(std::is_sorted(std::begin(DisputedRanges), std::end(DisputedRanges),
                             [](TRange A, TRange B) { return A.Last < B.First; }));

bool IsPrintableAscii(uint8_t Byte) {
    return Byte >= 0x20 && Byte < 0x7F;
}

// Code points that always stand alone and are shown as a symbol: C0, DEL, C1, line and
// paragraph separators.
bool IsControl(utf8proc_category_t Category) {
    return Category == UTF8PROC_CATEGORY_CC || Category == UTF8PROC_CATEGORY_ZL ||
           Category == UTF8PROC_CATEGORY_ZP;
}

const utf8proc_property_t& PropertyOf(char32_t Ch) {
    return *utf8proc_get_property(static_cast<int32_t>(Ch));
}

// A code point that attaches to the character before it (a mark, an emoji modifier).
bool IsExtender(const utf8proc_property_t& P) {
    return P.boundclass == UTF8PROC_BOUNDCLASS_EXTEND ||
           P.boundclass == UTF8PROC_BOUNDCLASS_SPACINGMARK ||
           P.boundclass == UTF8PROC_BOUNDCLASS_E_MODIFIER;
}

bool IsEmojiBase(const utf8proc_property_t& P) {
    return P.boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC ||
           P.boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
}

// The bases of the keycap emoji (1, U+FE0F, U+20E3), which are ASCII.
bool IsKeycapBase(char32_t Ch) {
    return Ch == '#' || Ch == '*' || (Ch >= '0' && Ch <= '9');
}

bool IsVariationSelector(char32_t Ch) {
    return (Ch >= 0xFE00 && Ch <= 0xFE0F) || (Ch >= 0xE0100 && Ch <= 0xE01EF);
}

bool IsUnassigned(const utf8proc_property_t& P) {
    return P.category == UTF8PROC_CATEGORY_CN;
}

// A wide emoji, or a code point of the disputed ranges.
bool IsDisputed(char32_t Ch, const utf8proc_property_t& P) {
    if (P.boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC) return P.charwidth > 1;
    // The first range that ends at Ch or after it, in the sorted table.
    const TRange* Range = std::lower_bound(std::begin(DisputedRanges), std::end(DisputedRanges), Ch,
                                           [](TRange R, char32_t Value) { return R.Last < Value; });
    return Range != std::end(DisputedRanges) && Ch >= Range->First;
}

// The columns of a code point that stands for itself: 2 for the disputed ones.
int OwnWidth(char32_t Ch, const utf8proc_property_t& P) {
    return IsDisputed(Ch, P) ? 2 : int(P.charwidth);
}

// One code point of a cluster, or an invalid byte (Valid false, Length 1).
struct TCodePoint {
    bool Valid = false;
    char32_t Ch = 0;
    size_t Length = 1;
};

TCodePoint DecodeAt(std::string_view Text) {
    const TUtf8Char C = DecodeUtf8(Text);
    if (C.Status != TUtf8Char::Ok) return {};
    return {true, C.Ch, C.Length};
}

// Walks the code points of one cluster and keeps what the screen shows of them: format
// controls are left out, except a joiner that follows an emoji.
class TClusterScan {
public:
    // Feeds the next code point; false when it is left out.
    bool Keep(char32_t Ch) { return Keep(Ch, PropertyOf(Ch)); }
    bool Keep(char32_t Ch, const utf8proc_property_t& P) {
        const auto Category = static_cast<utf8proc_category_t>(P.category);
        // A joiner and the tags of a flag stay in an emoji sequence.
        const bool Tag = Ch >= 0xE0020 && Ch <= 0xE007F;
        if (Category == UTF8PROC_CATEGORY_CF && !((Ch == Joiner || Tag) && Emoji)) return false;
        // A variation selector after a character that has no such variant does nothing.
        if (IsVariationSelector(Ch) && !Emoji && Kept > 0) return false;
        const int W = OwnWidth(Ch, P);  // 0 .. 2
        if (IsDisputed(Ch, P)) Disputed = true;
        if (Kept == 0) {
            Emoji = IsEmojiBase(P) || IsKeycapBase(Ch);
            BaseMark = IsExtender(P);
            // Invisible, or a vowel or trailing jamo: it would join a syllable written before
            // it; or unassigned, which terminals draw in their own ways.
            NeedsBase = !BaseMark && (W == 0 || P.boundclass == UTF8PROC_BOUNDCLASS_V ||
                                      P.boundclass == UTF8PROC_BOUNDCLASS_T || IsUnassigned(P));
            if (BaseMark) {  // drawn on a blank, which takes a column of its own
                ++Visible;
                ++Columns;
            }
        }
        if (P.boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR) ++Indicators;
        // Code points that would join the cluster with a character written after it; a
        // joiner at the end is not written, so what it follows counts.
        if (Ch != Joiner) {
            LastJoinsNext =
                P.boundclass == UTF8PROC_BOUNDCLASS_PREPEND ||
                P.boundclass == UTF8PROC_BOUNDCLASS_L ||
                (P.boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR && Indicators % 2 == 1);
        }
        if (Ch == EmojiPresentation && Emoji) Presentation = true;
        if (W > 0) ++Visible;
        Columns += W;
        ++Kept;
        return true;
    }

    bool BaseIsMark() const { return BaseMark; }
    // Whether the cluster cannot be shown as itself, but only as U+FFFD: it starts with a code
    // point that needs a base it does not have, or it ends with one that would join what the
    // next cell shows (a lone regional indicator, a leading jamo, a prepended mark).
    bool Unshowable() const { return Kept > 0 && (NeedsBase || LastJoinsNext); }

    TGrapheme Result(size_t Length) const {
        TGrapheme G{Length, 0, Visible > 1 || Presentation || Disputed};
        if (Kept == 0) return G;
        if (Unshowable()) {
            G.Width = 1;
            G.Complex = false;
        } else if (Presentation || Indicators > 1) {
            G.Width = 2;
        } else {
            G.Width = static_cast<uint8_t>(Columns <= 0 ? 1 : Columns > 2 ? 2 : Columns);
        }
        return G;
    }

private:
    int Kept = 0;
    int Visible = 0;
    int Columns = 0;
    int Indicators = 0;
    bool Emoji = false;
    bool Presentation = false;
    bool Disputed = false;
    bool BaseMark = false;
    bool NeedsBase = false;
    bool LastJoinsNext = false;
};

bool IsControlPoint(char32_t Ch) {
    return IsControl(utf8proc_category(static_cast<int32_t>(Ch)));
}

// A visible code point that takes part in no joining rule but the ones of the marks after it
// (most letters, ideographs and symbols): shown as itself, and a cluster of its own unless
// what follows joins it.
bool IsPlain(const utf8proc_property_t& P) {
    return (P.boundclass == UTF8PROC_BOUNDCLASS_OTHER ||
            P.boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC) &&
           P.charwidth > 0 && !IsControl(static_cast<utf8proc_category_t>(P.category)) &&
           P.category != UTF8PROC_CATEGORY_CF && !IsUnassigned(P);
}

// Whether the code point at the start of Rest (if any) would join a plain one before it.
bool JoinsPlain(std::string_view Rest) {
    if (Rest.empty() || uint8_t(Rest[0]) < 0x80) return false;
    const TCodePoint Next = DecodeAt(Rest);
    if (!Next.Valid) return false;
    const utf8proc_property_t& P = PropertyOf(Next.Ch);
    return IsExtender(P) || P.boundclass == UTF8PROC_BOUNDCLASS_ZWJ;
}

// The bytes of the cluster that starts with First (valid, no control) at the start of Text.
size_t ClusterLength(std::string_view Text, char32_t First, size_t FirstLength) {
    int32_t State = 0;
    char32_t Previous = First;
    size_t At = FirstLength;
    while (At < Text.size()) {
        // An ASCII letter followed by ASCII starts a new cluster, unless it follows a
        // prepended mark, which joins whatever comes next.
        if (IsPrintableAscii(uint8_t(Text[At])) && At + 1 < Text.size() &&
            uint8_t(Text[At + 1]) < 0x80 &&
            PropertyOf(Previous).boundclass != UTF8PROC_BOUNDCLASS_PREPEND) {
            break;
        }
        const TCodePoint Next = DecodeAt(Text.substr(At));
        if (!Next.Valid || IsControlPoint(Next.Ch)) break;
        if (utf8proc_grapheme_break_stateful(static_cast<int32_t>(Previous),
                                             static_cast<int32_t>(Next.Ch), &State)) {
            break;
        }
        Previous = Next.Ch;
        At += Next.Length;
    }
    return At;
}

}  // namespace

TGrapheme NextGrapheme(std::string_view Text) {
    const auto First = static_cast<uint8_t>(Text[0]);
    if (First < 0x80 && (Text.size() == 1 || uint8_t(Text[1]) < 0x80 || !IsPrintableAscii(First))) {
        return {1, 1, false};
    }
    const TCodePoint C = DecodeAt(Text);
    if (!C.Valid) return {C.Length, 1, false};
    const utf8proc_property_t& Props = PropertyOf(C.Ch);
    if (IsControl(static_cast<utf8proc_category_t>(Props.category))) return {C.Length, 1, false};
    if (IsPlain(Props) && !JoinsPlain(Text.substr(C.Length))) {
        const bool Disputed = IsDisputed(C.Ch, Props);
        return {C.Length, uint8_t(Disputed || Props.charwidth > 1 ? 2 : 1), Disputed};
    }
    const size_t Length = ClusterLength(Text, C.Ch, C.Length);
    TClusterScan Scan;
    for (size_t At = 0; At < Length;) {
        const TCodePoint P = DecodeAt(Text.substr(At));
        Scan.Keep(P.Ch);
        At += P.Length;
    }
    return Scan.Result(Length);
}

void AppendDisplayCluster(std::string_view Cluster, std::string& Out) {
    const auto First = static_cast<uint8_t>(Cluster[0]);
    if (First < 0x80) {
        if (Cluster.size() == 1) {
            Out += IsPrintableAscii(First) ? std::string_view(Cluster) : Cp437GlyphUtf8(First);
            return;
        }
    }
    const TCodePoint C = DecodeAt(Cluster);
    if (!C.Valid) {
        Out += Replacement;
        return;
    }
    if (C.Ch < 0x80 && !IsPrintableAscii(First)) {
        Out += Cp437GlyphUtf8(First);
        return;
    }
    const utf8proc_property_t& Props = PropertyOf(C.Ch);
    if (IsControl(static_cast<utf8proc_category_t>(Props.category))) {
        Out += Replacement;
        return;
    }
    if (C.Length == Cluster.size() && IsPlain(Props)) {
        Out += Cluster;
        return;
    }
    TClusterScan Scan;
    const size_t Start = Out.size();
    // A joiner is written only once something follows it: at the end it would join the
    // cluster with whatever the next cell shows.
    std::string_view Joining;
    for (size_t At = 0; At < Cluster.size();) {
        const TCodePoint P = DecodeAt(Cluster.substr(At));
        const std::string_view Bytes = Cluster.substr(At, P.Length);
        At += P.Length;
        if (!Scan.Keep(P.Ch)) continue;
        if (Out.size() == Start && Scan.BaseIsMark()) Out += ' ';
        if (P.Ch == Joiner) {
            Joining = Bytes;
            continue;
        }
        Out.append(Joining);
        Joining = {};
        Out.append(Bytes);
    }
    if (Scan.Unshowable()) {
        Out.resize(Start);
        Out += Replacement;
    }
}

std::string DisplayText(std::string_view Text) {
    std::string Out;
    Out.reserve(Text.size());
    ForEachGrapheme(Text, [&Out](std::string_view Cluster, const TGrapheme&) {
        AppendDisplayCluster(Cluster, Out);
    });
    return Out;
}

int TerminalReach(std::string_view Shown) {
    int Reach = 0;
    while (!Shown.empty()) {
        const TCodePoint C = DecodeAt(Shown);
        Shown.remove_prefix(C.Length);
        const utf8proc_property_t& P = PropertyOf(C.Ch);
        if (!C.Valid || P.charwidth > 1 || IsEmojiBase(P) || IsDisputed(C.Ch, P)) {
            Reach += 2;
        } else {
            Reach += P.charwidth;
        }
    }
    return std::max(Reach, 1);
}

std::string_view NarrowStandIn(std::string_view Shown) {
    const TCodePoint C = DecodeAt(Shown);
    const utf8proc_property_t& P = PropertyOf(C.Ch);
    if (C.Valid && IsPlain(P) && P.charwidth == 1 && !IsEmojiBase(P) && !IsDisputed(C.Ch, P)) {
        return Shown.substr(0, C.Length);
    }
    return Replacement;
}

int TextWidth(std::string_view Text) {
    int Width = 0;
    ForEachGrapheme(Text, [&Width](std::string_view, const TGrapheme& G) { Width += G.Width; });
    return Width;
}

size_t FitWidth(std::string_view Text, int MaxWidth, int* Width) {
    size_t At = 0;
    int Columns = 0;
    while (At < Text.size()) {
        const TGrapheme G = NextGrapheme(Text.substr(At));
        if (Columns + G.Width > MaxWidth) break;
        Columns += G.Width;
        At += G.Length;
    }
    if (Width) *Width = Columns;
    return At;
}

size_t SkipWidth(std::string_view Text, int Columns, int* Skipped) {
    size_t At = 0;
    int Passed = 0;
    while (At < Text.size() && Passed < Columns) {
        const TGrapheme G = NextGrapheme(Text.substr(At));
        Passed += G.Width;
        At += G.Length;
    }
    if (Skipped) *Skipped = Passed;
    return At;
}

size_t FitBytes(std::string_view Text, size_t MaxBytes) {
    if (Text.size() <= MaxBytes) return Text.size();
    size_t At = 0;
    while (At < Text.size()) {
        const size_t Next = At + NextGrapheme(Text.substr(At)).Length;
        if (Next > MaxBytes) break;
        At = Next;
    }
    if (At > 0) return At;
    // A first cluster longer than the room (a run of marks): cut between its code points.
    while (At < MaxBytes) {
        const size_t Next = At + DecodeAt(Text.substr(At)).Length;
        if (Next > MaxBytes) break;
        At = Next;
    }
    return At;
}

size_t PrevGrapheme(std::string_view Text, size_t Pos) {
    size_t At = 0;
    size_t Last = 0;
    while (At < Pos && At < Text.size()) {
        Last = At;
        At += NextGrapheme(Text.substr(At)).Length;
    }
    return Last;
}

bool IsValidUtf8(std::string_view Text) {
    while (!Text.empty()) {
        const TUtf8Char C = DecodeUtf8(Text);
        if (C.Status != TUtf8Char::Ok) return false;
        Text.remove_prefix(C.Length);
    }
    return true;
}

}  // namespace tui
