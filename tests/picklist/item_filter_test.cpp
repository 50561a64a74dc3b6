// Tests of TItemFilter: the words, smart case, anchors, exclusion, fuzzy order, case folding
// of non-ASCII letters, invalid bytes, and the matched bytes.
#include <gtest/gtest.h>

#include <string>

#include <picklist/picklist/item_filter.h>

namespace tui {
namespace {

// Text with each matched range in brackets, or "-" when the filter does not keep it.
std::string Shown(const TItemFilter& Filter, std::string_view Text) {
    const std::vector<TMatchRange> Ranges = Filter.Ranges(Text);
    if (!Filter.Matches(Text)) {
        EXPECT_TRUE(Ranges.empty());
        return "-";
    }
    std::string Out;
    size_t At = 0;
    for (const TMatchRange& R : Ranges) {
        Out.append(Text.substr(At, R.Begin - At)).append("[");
        Out.append(Text.substr(R.Begin, R.End - R.Begin)).append("]");
        At = R.End;
    }
    return Out.append(Text.substr(At));
}

struct TCase {
    const char* Filter;
    bool Fuzzy;
    std::string Text;
    std::string Expected;
};

void Check(const TCase& Case) {
    SCOPED_TRACE(testing::Message()
                 << "filter " << testing::PrintToString(Case.Filter) << (Case.Fuzzy ? " fuzzy" : "")
                 << " on " << testing::PrintToString(Case.Text));
    EXPECT_EQ(Shown(TItemFilter(Case.Filter, Case.Fuzzy), Case.Text), Case.Expected);
}

TEST(ItemFilterTest, WordsSmartCaseAnchorsAndExclusions) {
    const TCase Cases[] = {
        {"", false, "Hello", "Hello"},
        {"   ", false, "Hello", "Hello"},
        {"hello", false, "Say HeLLo", "Say [HeLLo]"},
        {"Hello", false, "say hello", "-"},
        {"Hello", false, "Say Hello", "Say [Hello]"},
        {"foo bar", false, "bar.foo", "[bar].[foo]"},
        {"  foo   bar ", false, "foobar", "[foobar]"},
        {"foo baz", false, "bar.foo", "-"},
        {"oo", false, "foo boo", "f[oo] boo"},  // the first match
        {"^src", false, "src/main.c", "[src]/main.c"},
        {"^main", false, "src/main.c", "-"},
        {".c$", false, "src/main.c", "src/main[.c]"},
        {".c$", false, "a.cpp", "-"},
        {"^ab$", false, "ab", "[ab]"},
        {"^ab$", false, "abc", "-"},
        {"^abc", false, "ab", "-"},
        {"!test", false, "main_test.c", "-"},
        {"!test", false, "main.c", "main.c"},
        {"main !test", false, "main.c", "[main].c"},
        {"!^src", false, "src/a", "-"},
        {"!^src", false, "a/src", "a/src"},
        {"!Test", false, "a test", "a test"},  // smart case in an exclusion too
        {"! ^ $ !^$", false, "x", "x"},
        {"$a", false, "x$a", "x[$a]"},  // marks count only at their ends
    };
    for (const TCase& Case : Cases) Check(Case);
}

TEST(ItemFilterTest, FuzzyTakesTheCharactersInOrder) {
    const TCase Cases[] = {
        {"mnc", true, "main.c", "[m]ai[n].[c]"},
        {"mcn", true, "main.c", "-"},
        {"ab", true, "xab", "x[ab]"},
        {"^ac", true, "abc", "[a]b[c]"},
        {"^bc", true, "abc", "-"},
        {"ab$", true, "aab", "[a]a[b]"},
        {"ab$", true, "abx", "-"},
        {"^ab$", true, "axxb", "[a]xx[b]"},
        {"^a$", true, "aba", "-"},
        {"^a$", true, "a", "[a]"},
        {"MC", true, "main.c", "-"},
        {"mc", true, "Main.C", "[M]ain.[C]"},
        {"!ac", true, "abc", "abc"},  // an exclusion needs the word itself
        {"!bc", true, "abc", "-"},
        {"abcd", true, "abc", "-"},
        {"aa", true, "bad", "-"},  // each character of the word takes a character of its own
        {"aa", true, "banana", "b[a]n[a]na"},
    };
    for (const TCase& Case : Cases) Check(Case);
}

TEST(ItemFilterTest, NonAsciiLettersFoldTheirCase) {
    const TCase Cases[] = {
        {"über", false, "ÜBER", "[ÜBER]"},
        {"Über", false, "über", "-"},
        {"Über", false, "Über", "[Über]"},
        {"strasse", false, "Straße", "[Straße]"},
        {"straße", false, "STRASSE", "[STRASSE]"},
        {"ss", false, "Maße", "Ma[ß]e"},
        {"οδος", false, "ΟΔΟΣ", "[ΟΔΟΣ]"},
        {"b", false, "ébé", "é[b]é"},
        {"é", false, "cafÉ", "caf[É]"},
        {"^é", false, "École", "[É]cole"},
        {"ée$", true, "éXtrÉE", "[é]XtrÉ[E]"},
        {"日本", false, "にっぽん日本", "にっぽん[日本]"},
        {"e", false, "É", "-"},  // no normalisation: É is not E
        // An ASCII word, exact or not, in a text with other characters.
        {"B", false, "ébBé", "éb[B]é"},
        {"^Ab", false, "Abé", "[Ab]é"},
        {"bC$", false, "ébC", "é[bC]"},
        {"AC", true, "éAbC", "é[A]b[C]"},
        {"!B", false, "éb", "éb"},
        {"k", false, "\u212A", "[\u212A]"},    // the Kelvin sign folds to k
        {"k", false, "\u212Ak", "[\u212A]k"},  // the first place, not the first in bytes
        {"!k", false, "x\u212A", "-"},
    };
    for (const TCase& Case : Cases) Check(Case);
}

TEST(ItemFilterTest, InvalidBytesAreCharactersOfTheirOwn) {
    const TCase Cases[] = {
        {"b", false,
         "a\xFF"
         "b",
         "a\xFF[b]"},
        {"\xFF", false,
         "a\xFF"
         "b",
         "a[\xFF]b"},
        {"\xFF", false, "a\xEF\xBF\xBD", "-"},  // not U+FFFD
        {"\xEF\xBF\xBD", false, "a\xFF", "-"},
        {"ab", false,
         "a\xFF"
         "b",
         "-"},
        {"ab", true,
         "a\xFF"
         "b",
         "[a]\xFF[b]"},
        {"caf", false, "caf\xC3", "[caf]\xC3"},  // a character cut at the end
        {"\xC3", false, "caf\xC3", "caf[\xC3]"},
        {"ü", false, "\xC3\xC3\xBC", "\xC3[\xC3\xBC]"},
        {"é", false, "\xC3\xA9\xA9", "[\xC3\xA9]\xA9"},
    };
    for (const TCase& Case : Cases) Check(Case);
}

// A filter that narrows another keeps only texts that the other keeps, so that it may look at
// those alone; a longer exclusion or a moved end anchor loosens instead.
TEST(ItemFilterTest, NarrowsWhenTypingOnlyTakesTextsAway) {
    const struct {
        const char* Before;
        const char* After;
        bool Fuzzy;
        bool Narrows;
    } Cases[] = {
        {"", "a", false, true},        {"a", "ab", false, true},
        {"ab", "ab c", false, true},   {"ab", "abC", false, true},
        {"ab", "ab$", false, true},    {"ab$", "ab$c", false, false},
        {"ab$", "ab$ c", false, true}, {"!a", "!ab", false, false},
        {"!a", "!a b", false, true},   {"a", "a !b", false, true},
        {"ab", "a", false, false},     {"ab", "ax", false, false},
        {"ab", "abc", true, true},     {"x !y", "x !yz", false, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << '"' << C.Before << "\" then \"" << C.After << '"');
        EXPECT_EQ(TItemFilter(C.After, C.Fuzzy).Narrows(TItemFilter(C.Before, C.Fuzzy)), C.Narrows);
    }
    EXPECT_FALSE(TItemFilter("ab", true).Narrows(TItemFilter("a", false)));
    // Where it narrows, every text kept is kept by the one before.
    for (const char* Text : {"xab", "ab$c", "abc", "AB", "ba"}) {
        for (const auto& C : Cases) {
            if (!C.Narrows) continue;
            if (TItemFilter(C.After, C.Fuzzy).Matches(Text)) {
                EXPECT_TRUE(TItemFilter(C.Before, C.Fuzzy).Matches(Text)) << Text << " " << C.After;
            }
        }
    }
}

}  // namespace
}  // namespace tui
