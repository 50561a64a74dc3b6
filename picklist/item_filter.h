// TItemFilter: the items that a typed filter keeps, and the bytes of a text that it matched.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/platform/export.h>

namespace tui {

// Bytes [Begin, End) of a text.
struct TUI_API TMatchRange {
    uint32_t Begin = 0;
    uint32_t End = 0;
    friend bool operator==(const TMatchRange&, const TMatchRange&) = default;
};
TUI_API std::ostream& operator<<(std::ostream& Os, const TMatchRange& Range);

// A filter is words separated by blanks; a text is kept when every word is found in it and no
// word that begins with "!" is. "^word" must begin the text and "word$" end it (both: be all of
// it). A word with an upper-case letter is matched exactly, any other one ignoring case (Unicode
// case folding, so "strasse" finds "Straße"). Fuzzy: a word is found when its characters occur
// in the text in order, the first at the start with "^" and the last at the end with "$";
// an exclusion still needs the word itself. An invalid byte, of the text or of a word, is a
// character of its own that only the same byte matches. A word that is no more than its marks
// ("!", "^", "$", "!^$") is left out. Matching is safe from several threads at once.
class TUI_API TItemFilter {
public:
    // Keeps every text.
    TItemFilter() = default;
    TItemFilter(std::string_view Filter, bool AFuzzy);

    // Whether the filter has no word, so that it keeps every text.
    bool KeepsAll() const { return Words.empty(); }
    // Whether every text that this filter keeps, Before keeps too: this one's filter text
    // extends Before's (in the same mode) without loosening its last word, which an
    // exclusion or an end anchor would be by a longer word.
    bool Narrows(const TItemFilter& Before) const;
    bool Matches(std::string_view Text) const;
    // The bytes of Text that the words (not the exclusions) matched, in order and merged where
    // they meet; empty when Text is not kept. A word found several times shows its first match.
    std::vector<TMatchRange> Ranges(std::string_view Text) const;

private:
    struct TWord {
        std::u32string Chars;  // case-folded unless Exact
        std::string Ascii;     // Chars as bytes, when every one is below 0x80
        bool AllAscii = false;
        bool Exact = false;
        bool AtStart = false;
        bool AtEnd = false;
        bool Exclude = false;
    };

    // One text as the words see it (item_filter.cpp).
    class TSubject;

    // Whether every word holds as it should for Text, collecting the ranges when Out is given.
    bool Keeps(std::string_view Text, std::vector<TMatchRange>* Out) const;
    // Whether W is found in S (for an exclusion: the word itself), its places put in Out.
    bool FindWord(TSubject& S, const TWord& W, std::vector<TMatchRange>* Out) const;
    static TWord ParseWord(std::string_view Word);

    std::string Source;  // the filter as typed
    std::vector<TWord> Words;
    bool Fuzzy = false;
};

}  // namespace tui
