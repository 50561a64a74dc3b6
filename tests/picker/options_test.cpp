// picklist's command line: every option in its spellings, items among options, the errors.
#include "picker/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tui::picker {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Args holds no program name: its first element is already an option or an item.
bool Parse(std::vector<const char*> Args, TPickOptions& Options, std::string& Error) {
    return ParseOptions(Args, Options, Error);
}

struct TAccepted {
    std::vector<const char*> Args;
    // Runs only after a successful parse, and checks just the fields its case is about.
    std::function<void(const TPickOptions&)> Check;
};

// Each case parses one command line into fresh options. Values may follow as the next argument,
// after "=" or, for short options, in the same argument, and short options without values can be
// bundled: "-m0z" equals "-m -0 -z".
TEST(PickOptions, EverySpellingSetsItsField) {
    const std::vector<TAccepted> Cases = {
        {{},
         [](const TPickOptions& O) {
             EXPECT_EQ(O.Title, "picklist");
             // One expression covers all six flags, so a failure tells that some default is on but
             // not which.
             EXPECT_FALSE(O.Multi || O.Read0 || O.Print0 || O.SelectAll || O.Select1 || O.Exit0);
             EXPECT_EQ(O.Columns, 0);
             // The same order that "--sort=text" selects, as a later case shows.
             EXPECT_EQ(O.Order, TTextOrder::NoCase);
             EXPECT_TRUE(O.Filter);
             EXPECT_FALSE(O.Fuzzy);
             EXPECT_EQ(O.Query, "");
             EXPECT_EQ(O.Height, THeight{});
             EXPECT_THAT(O.Items, IsEmpty());
         }},
        {{"-0", "-z"}, [](const TPickOptions& O) { EXPECT_TRUE(O.Read0 && O.Print0); }},
        {{"--select-1", "--exit-0"},
         [](const TPickOptions& O) { EXPECT_TRUE(O.Select1 && O.Exit0 && !O.Read0); }},
        {{"--read0", "--print0"}, [](const TPickOptions& O) { EXPECT_TRUE(O.Read0 && O.Print0); }},
        {{"-m0z"}, [](const TPickOptions& O) { EXPECT_TRUE(O.Multi && O.Read0 && O.Print0); }},
        {{"-d", ":"}, [](const TPickOptions& O) { EXPECT_EQ(O.Delimiter, ":"); }},
        {{"-d:"}, [](const TPickOptions& O) { EXPECT_EQ(O.Delimiter, ":"); }},
        {{"--delimiter=\\t"}, [](const TPickOptions& O) { EXPECT_EQ(O.Delimiter, "\t"); }},
        {{"--delimiter", "→"}, [](const TPickOptions& O) { EXPECT_EQ(O.Delimiter, "→"); }},
        {{"-t", "Files", "--header=Name", "--footer", "F"},
         [](const TPickOptions& O) {
             // The three texts mix both ways of giving a value, so each option must consume
             // exactly its own arguments for the next to be recognised.
             EXPECT_EQ(O.Title, "Files");
             EXPECT_EQ(O.Header, "Name");
             EXPECT_EQ(O.Footer, "F");
         }},
        {{"--title="}, [](const TPickOptions& O) { EXPECT_EQ(O.Title, ""); }},
        {{"-c", "1"}, [](const TPickOptions& O) { EXPECT_EQ(O.Columns, 1); }},
        {{"--columns=99"}, [](const TPickOptions& O) { EXPECT_EQ(O.Columns, 99); }},
        {{"--sort=natural"},
         [](const TPickOptions& O) { EXPECT_EQ(O.Order, TTextOrder::Natural); }},
        {{"--sort", "none"}, [](const TPickOptions& O) { EXPECT_EQ(O.Order, TTextOrder::Input); }},
        {{"--sort=none", "--sort=text"},
         [](const TPickOptions& O) { EXPECT_EQ(O.Order, TTextOrder::NoCase); }},
        {{"-ma", "-s", "b", "--selected=a", "-sc"},
         [](const TPickOptions& O) {
             EXPECT_TRUE(O.Multi && O.SelectAll);
             // Selected gathers every use in command line order, whatever the spelling: "b" from
             // the next argument, "a" after "=", "c" attached to "-s".
             EXPECT_THAT(O.Selected, ElementsAre("b", "a", "c"));
         }},
        {{"--no-filter", "--fuzzy", "-q", "ab c"},
         [](const TPickOptions& O) {
             // Turning the filter off does not discard the fuzzy setting or the query; both are
             // still stored.
             EXPECT_FALSE(O.Filter);
             EXPECT_TRUE(O.Fuzzy);
             EXPECT_EQ(O.Query, "ab c");
         }},
        {{"-q^x"}, [](const TPickOptions& O) { EXPECT_EQ(O.Query, "^x"); }},
        {{"--height=10"},
         [](const TPickOptions& O) {
             // The second member tells a percentage from a number of rows, so 10 rows and 10% do
             // not compare equal.
             EXPECT_EQ(O.Height, (THeight{10, false}));
         }},
        {{"--height", "40%"},
         [](const TPickOptions& O) {
             EXPECT_EQ(O.Height, (THeight{40, true}));
         }},
        {{"--height=100%"},
         [](const TPickOptions& O) {
             // The highest percentage accepted; 101% is among the mistakes below.
             EXPECT_EQ(O.Height, (THeight{100, true}));
         }},
        // Items anywhere; "-" and everything after "--" are items.
        {{"x", "-m", "-", "--", "-z", "--help"},
         [](const TPickOptions& O) {
             EXPECT_TRUE(O.Multi);
             // Both stand after "--", so they must not act as options, although "-m" after the
             // first item still does.
             EXPECT_FALSE(O.Print0 || O.Help);
             // The items keep their order across the "--", which is itself not an item.
             EXPECT_THAT(O.Items, ElementsAre("x", "-", "-z", "--help"));
         }},
        // A value that looks like an option is still the value.
        {{"--title", "--multi"},
         [](const TPickOptions& O) {
             EXPECT_EQ(O.Title, "--multi");
             // "--multi" was used up as the title, so it must not also act as an option.
             EXPECT_FALSE(O.Multi);
         }},
        // --help and --version end the parsing, so later mistakes do not matter.
        {{"--help", "--bogus"}, [](const TPickOptions& O) { EXPECT_TRUE(O.Help); }},
        // So does a mistake between options found only once all are read.
        {{"--select-all", "--help"}, [](const TPickOptions& O) { EXPECT_TRUE(O.Help); }},
        {{"-a", "-V"}, [](const TPickOptions& O) { EXPECT_TRUE(O.Version); }},
        {{"-V", "-a"}, [](const TPickOptions& O) { EXPECT_TRUE(O.Version); }},
    };
    for (const TAccepted& C : Cases) {
        SCOPED_TRACE(::testing::PrintToString(C.Args));
        // New for each case, so nothing set by one command line can satisfy the checks of the
        // next.
        TPickOptions O;
        std::string Error;
        // Stops the whole test on a refusal, as Check would otherwise judge options from an
        // unfinished parse.
        ASSERT_TRUE(Parse(C.Args, O, Error)) << Error;
        C.Check(O);
    }
}

TEST(PickOptions, MistakesAreRefusedWithAMessage) {
    // Messages quote the option as it was typed, "-c" or "--columns", and within a bundle name
    // only the letter at fault: "-mx" blames "-x". An empty value is still a value, so "-d"
    // followed by "" is told it needs one character, while a lone "-d" is told it needs a value.
    // "-2" after "-c" is read as its value and refused for its range, not as an unknown option.
    const std::vector<std::pair<std::vector<const char*>, std::string>> Cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-mx"}, "unknown option '-x'"},
        {{"-mq"}, "option '-q' needs a value"},
        {{"--height=0"}, "option '--height' needs rows (1 to 9999) or a percentage, not '0'"},
        {{"--height=101%"}, "option '--height' needs rows (1 to 9999) or a percentage, not '101%'"},
        {{"--height", "%"}, "option '--height' needs rows (1 to 9999) or a percentage, not '%'"},
        {{"--height=10x"}, "option '--height' needs rows (1 to 9999) or a percentage, not '10x'"},
        {{"--no-filter=1"}, "option '--no-filter' takes no value"},
        {{"--multi=yes"}, "option '--multi' takes no value"},
        {{"--title"}, "option '--title' needs a value"},
        {{"-d"}, "option '-d' needs a value"},
        {{"-d", ""}, "option '-d' needs one character, not ''"},
        {{"-d", "ab"}, "option '-d' needs one character, not 'ab'"},
        {{"-d", "\xFF"}, "option '-d' needs one character, not '\xFF'"},
        {{"--columns=0"}, "option '--columns' needs a number from 1 to 99, not '0'"},
        {{"-c", "100"}, "option '-c' needs a number from 1 to 99, not '100'"},
        {{"-c", "3x"}, "option '-c' needs a number from 1 to 99, not '3x'"},
        {{"-c", "-2"}, "option '-c' needs a number from 1 to 99, not '-2'"},
        {{"--sort=size"}, "option '--sort' needs text, natural or none, not 'size'"},
        {{"--select-all"}, "--select-all needs --multi"},
    };
    for (const auto& [Args, Message] : Cases) {
        SCOPED_TRACE(::testing::PrintToString(Args));
        TPickOptions O;
        std::string Error;
        EXPECT_FALSE(Parse(Args, O, Error));
        // The whole message must match, so it carries no program name and no line break at its
        // end.
        EXPECT_EQ(Error, Message);
    }
}

// Searches the usage text for each long option name.
TEST(PickOptions, UsageNamesEveryOptionAndTheMultiResult) {
    const std::string_view Usage = UsageText();
    // This list is kept by hand: a new option goes unchecked until its name is added here.
    for (const char* Name :
         {"--read0", "--delimiter", "--title", "--header", "--footer", "--columns", "--sort",
          "--multi", "--selected", "--select-all", "--print0", "--no-filter", "--query", "--fuzzy",
          "--height", "--select-1", "--exit-0", "--help", "--version"}) {
        // A plain substring search, so it proves that the name occurs somewhere, not that its
        // description is right.
        EXPECT_NE(Usage.find(Name), std::string_view::npos) << Name;
    }
    // The phrase must stand unbroken in the text; wrapping the usage lines differently in the
    // middle of it would fail this check.
    EXPECT_NE(Usage.find("in list order, or the focused item's Value"), std::string_view::npos)
        << "the multi-select result rule";
}

}  // namespace
}  // namespace tui::picker
