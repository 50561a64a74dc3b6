// TItemFilter: parsing the words, then substring or in-order search over bytes (ASCII texts) or
// over code points with their byte offsets (any other text).
#include <algorithm>

#include <picklist/picklist/item_filter.h>
#include <picklist/platform/text/case_fold.h>
#include <picklist/platform/text/cp437.h>

namespace tui {

namespace {

// An invalid byte B stands for the character InvalidBase + B, which no code point equals.
constexpr char32_t InvalidBase = 0x110000;

// Calls Visit(Ch, Begin, End) for each character of Text at bytes [Begin, End).
template <class TVisit>
void ForEachChar(std::string_view Text, TVisit&& Visit) {
    size_t Pos = 0;
    while (Pos < Text.size()) {
        const TUtf8Char C = DecodeUtf8(Text.substr(Pos));
        const bool Ok = C.Status == TUtf8Char::Ok;
        const size_t Length = Ok ? C.Length : 1;
        Visit(Ok ? C.Ch : InvalidBase + uint8_t(Text[Pos]), Pos, Pos + Length);
        Pos += Length;
    }
}

bool IsAscii(std::string_view Text) {
    return std::all_of(Text.begin(), Text.end(), [](char C) { return uint8_t(C) < 0x80; });
}

// Code points of a text, each with the bytes of the character it came from.
struct TChars {
    std::u32string Chars;
    std::vector<uint32_t> Begin;
    std::vector<uint32_t> End;

    void Fill(std::string_view Text, bool Fold) {
        Chars.clear();
        Begin.clear();
        End.clear();
        ForEachChar(Text, [&](char32_t Ch, size_t B, size_t E) {
            if (Fold) {
                AppendFolded(Ch, Chars);
            } else {
                Chars.push_back(Ch);
            }
            Begin.resize(Chars.size(), uint32_t(B));
            End.resize(Chars.size(), uint32_t(E));
        });
    }
};

// The places of one word in a text: [First, Last) of its units, once for a substring, once
// for each unit when fuzzy.
using TPlaces = std::vector<std::pair<size_t, size_t>>;

template <class TChar>
bool FindSubstring(std::basic_string_view<TChar> Text, std::basic_string_view<TChar> Word,
                   bool AtStart, bool AtEnd, TPlaces& Places) {
    if (Word.size() > Text.size()) return false;
    size_t At;
    if (AtStart && AtEnd) {
        if (Text != Word) return false;
        At = 0;
    } else if (AtStart) {
        if (Text.substr(0, Word.size()) != Word) return false;
        At = 0;
    } else if (AtEnd) {
        At = Text.size() - Word.size();
        if (Text.substr(At) != Word) return false;
    } else {
        At = Text.find(Word);
        if (At == Text.npos) return false;
    }
    Places.emplace_back(At, At + Word.size());
    return true;
}

// The word's units in order, each at the leftmost place that leaves room for the rest.
template <class TChar>
bool FindFuzzy(std::basic_string_view<TChar> Text, std::basic_string_view<TChar> Word, bool AtStart,
               bool AtEnd, TPlaces& Places) {
    const size_t N = Text.size();
    const size_t M = Word.size();
    if (M > N) return false;
    if (AtStart && AtEnd && M == 1) {
        // One character that is both the first and the last.
        if (N != 1 || Text[0] != Word[0]) return false;
        Places.emplace_back(0, 1);
        return true;
    }
    size_t Limit = N;  // the free units are Text[From, Limit)
    size_t Count = M;  // the units to place there
    if (AtEnd) {
        if (Text[N - 1] != Word[M - 1]) return false;
        Limit = N - 1;
        Count = M - 1;
    }
    size_t From = 0;
    for (size_t K = 0; K < Count; ++K) {
        size_t At;
        if (AtStart && K == 0) {
            if (Text[0] != Word[0]) return false;
            At = 0;
        } else {
            At = Text.substr(0, Limit).find(Word[K], From);
            if (At == Text.npos) return false;
        }
        Places.emplace_back(At, At + 1);
        From = At + 1;
    }
    if (AtEnd) Places.emplace_back(N - 1, N);
    return true;
}

template <class TChar>
bool Find(std::basic_string_view<TChar> Text, std::basic_string_view<TChar> Word, bool Fuzzy,
          bool AtStart, bool AtEnd, TPlaces& Places) {
    return Fuzzy ? FindFuzzy(Text, Word, AtStart, AtEnd, Places)
                 : FindSubstring(Text, Word, AtStart, AtEnd, Places);
}

char LowerAscii(char C) {
    return C >= 'A' && C <= 'Z' ? char(C + ('a' - 'A')) : C;
}

// The first byte at or after From that is First or Upper; npos when none is.
size_t FindEither(std::string_view Text, size_t From, char First, char Upper) {
    if (First == Upper) return Text.find(First, From);
    for (size_t I = From; I < Text.size(); ++I) {
        if (Text[I] == First || Text[I] == Upper) return I;
    }
    return Text.npos;
}

// Where the lower-case ASCII Word is in the bytes of Text, ignoring the case of ASCII letters,
// without a lower-case copy of the text; npos when it is not.
size_t FindNoCase(std::string_view Text, std::string_view Word) {
    if (Word.size() > Text.size()) return Text.npos;
    const char First = Word[0];
    const char Upper = First >= 'a' && First <= 'z' ? char(First - ('a' - 'A')) : First;
    const size_t Last = Text.size() - Word.size();
    for (size_t I = 0; (I = FindEither(Text, I, First, Upper)) <= Last; ++I) {
        size_t K = 1;
        while (K < Word.size() && LowerAscii(Text[I + K]) == Word[K]) ++K;
        if (K == Word.size()) return I;
    }
    return Text.npos;
}

}  // namespace

// One text as the words see it, its forms made as a word first needs them.
class TItemFilter::TSubject {
public:
    void Reset(std::string_view AText) {
        Text = AText;
        HaveAscii = HaveLower = HaveRaw = HaveFolded = false;
    }

    bool Ascii() {
        if (!HaveAscii) AllAscii = IsAscii(Text);
        HaveAscii = true;
        return AllAscii;
    }

    std::string_view Lower() {
        if (!HaveLower) {
            LowerText.assign(Text);
            for (char& C : LowerText) {
                if (C >= 'A' && C <= 'Z') C = char(C + ('a' - 'A'));
            }
            HaveLower = true;
        }
        return LowerText;
    }
    const TChars& Chars(bool Fold) {
        bool& Have = Fold ? HaveFolded : HaveRaw;
        TChars& C = Fold ? Folded : Raw;
        if (!Have) C.Fill(Text, Fold);
        Have = true;
        return C;
    }

    std::string_view Text;
    TPlaces Places;  // of the word at hand

private:
    std::string LowerText;
    TChars Raw;
    TChars Folded;
    bool AllAscii = true;
    bool HaveAscii = false;
    bool HaveLower = false;
    bool HaveRaw = false;
    bool HaveFolded = false;
};

std::ostream& operator<<(std::ostream& Os, const TMatchRange& Range) {
    return Os << '[' << Range.Begin << ',' << Range.End << ')';
}

TItemFilter::TItemFilter(std::string_view Filter, bool AFuzzy) : Source(Filter), Fuzzy(AFuzzy) {
    while (!Filter.empty()) {
        const size_t Start = Filter.find_first_not_of(' ');
        if (Start == Filter.npos) break;
        Filter.remove_prefix(Start);
        const size_t End = std::min(Filter.find(' '), Filter.size());
        TWord W = ParseWord(Filter.substr(0, End));
        if (!W.Chars.empty()) Words.push_back(std::move(W));
        Filter.remove_prefix(End);
    }
}

bool TItemFilter::Narrows(const TItemFilter& Before) const {
    const std::string_view Old = Before.Source;
    if (Fuzzy != Before.Fuzzy || !std::string_view(Source).starts_with(Old)) return false;
    if (Old.empty() || Old.back() == ' ' || Source.size() == Old.size() ||
        Source[Old.size()] == ' ') {
        return true;  // whole words added
    }
    const std::string_view Last = Old.substr(Old.rfind(' ') + 1);
    return !Last.starts_with('!') && !Last.ends_with('$');
}

TItemFilter::TWord TItemFilter::ParseWord(std::string_view Word) {
    TWord W;
    W.Exclude = Word.starts_with('!');
    if (W.Exclude) Word.remove_prefix(1);
    W.AtStart = Word.starts_with('^');
    if (W.AtStart) Word.remove_prefix(1);
    W.AtEnd = Word.ends_with('$');
    if (W.AtEnd) Word.remove_suffix(1);
    ForEachChar(Word, [&W](char32_t Ch, size_t, size_t) { W.Exact = W.Exact || HasLowerForm(Ch); });
    ForEachChar(Word, [&W](char32_t Ch, size_t, size_t) {
        if (W.Exact) {
            W.Chars.push_back(Ch);
        } else {
            AppendFolded(Ch, W.Chars);
        }
    });
    W.AllAscii = std::all_of(W.Chars.begin(), W.Chars.end(), [](char32_t C) { return C < 0x80; });
    if (W.AllAscii) W.Ascii.assign(W.Chars.begin(), W.Chars.end());
    return W;
}

bool TItemFilter::Matches(std::string_view Text) const {
    return Keeps(Text, nullptr);
}

std::vector<TMatchRange> TItemFilter::Ranges(std::string_view Text) const {
    std::vector<TMatchRange> Found;
    if (!Keeps(Text, &Found)) return {};
    std::sort(Found.begin(), Found.end(),
              [](const TMatchRange& A, const TMatchRange& B) { return A.Begin < B.Begin; });
    std::vector<TMatchRange> Merged;
    for (const TMatchRange& R : Found) {
        if (!Merged.empty() && R.Begin <= Merged.back().End) {
            Merged.back().End = std::max(Merged.back().End, R.End);
        } else {
            Merged.push_back(R);
        }
    }
    return Merged;
}

bool TItemFilter::Keeps(std::string_view Text, std::vector<TMatchRange>* Out) const {
    thread_local TSubject S;  // its buffers reused from item to item
    S.Reset(Text);
    for (const TWord& W : Words) {
        const bool Found = FindWord(S, W, Out && !W.Exclude ? Out : nullptr);
        if (Found == W.Exclude) return false;
    }
    return true;
}

// An ASCII byte of UTF-8 is always a character of its own, so an ASCII word matched exactly is
// found in the bytes of any text, at the same places. A plain ASCII word ignoring case is
// looked for in the bytes first too: a text that holds it there holds it, and one without it
// holds it only through a non-ASCII letter that folds to ASCII (K, the Kelvin sign, is k),
// which the code points then show, as they show the first place of the word in such a text.
bool TItemFilter::FindWord(TSubject& S, const TWord& W, std::vector<TMatchRange>* Out) const {
    TPlaces& Places = S.Places;
    Places.clear();
    const bool InOrder = Fuzzy && !W.Exclude;
    const auto Put = [&](auto BeginOf, auto EndOf) {
        if (!Out) return;
        for (auto [First, Last] : Places) Out->push_back({BeginOf(First), EndOf(Last)});
    };
    const auto Byte = [](size_t At) { return uint32_t(At); };
    if (W.AllAscii && !W.Exact && !InOrder && !W.AtStart && !W.AtEnd) {
        const size_t At = FindNoCase(S.Text, W.Ascii);
        if (At != S.Text.npos && (!Out || S.Ascii())) {
            if (Out) Out->push_back({uint32_t(At), uint32_t(At + W.Ascii.size())});
            return true;
        }
        if (At == S.Text.npos && S.Ascii()) return false;
    } else if (W.AllAscii && (W.Exact || S.Ascii())) {
        if (!Find<char>(W.Exact ? S.Text : S.Lower(), W.Ascii, InOrder, W.AtStart, W.AtEnd,
                        Places)) {
            return false;
        }
        Put(Byte, Byte);
        return true;
    } else if (S.Ascii()) {
        return false;  // a word with a non-ASCII character is not in an ASCII text
    }
    const TChars& C = S.Chars(!W.Exact);
    if (!Find<char32_t>(C.Chars, W.Chars, InOrder, W.AtStart, W.AtEnd, Places)) return false;
    Put([&C](size_t First) { return C.Begin[First]; },
        [&C](size_t Last) { return C.End[Last - 1]; });
    return true;
}

}  // namespace tui
