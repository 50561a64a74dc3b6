// The command line of picklist: a table of options, a small GNU-style parser, the usage text.
#include "picker/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include <picklist/platform/text/graphemes.h>

namespace tui::picker {

namespace {

// Turns the program's arguments into a TPickOptions or an error message. ParseOptions makes a
// TParser for one pass: Run sorts the arguments into items and options, Long and Shorts look the
// option up in Specs, and Apply checks the value and stores it. Run and ApplyNext both advance
// Next, which is how an option takes the following argument as its value. A new option needs a
// TOpt value, a row in Specs, a case in Apply and its lines in Usage.
enum class TOpt {
    Read0,
    Delimiter,
    Title,
    Header,
    Footer,
    Columns,
    Sort,
    Multi,
    Selected,
    SelectAll,
    Print0,
    Select1,
    Exit0,
    NoFilter,
    Query,
    Fuzzy,
    Height,
    Help,
    Version
};

struct TOptionSpec {
    char Short;  // 0: none
    std::string_view Long;
    bool TakesValue;
    TOpt Id;
};

// Rows are found by name, so their order is free, but the array size must match their number. A
// surplus entry would be zeroed and have an empty long name, which "--=x" would then match.
constexpr std::array<TOptionSpec, 19> Specs{{
    {'0', "read0", false, TOpt::Read0},      {'d', "delimiter", true, TOpt::Delimiter},
    {'t', "title", true, TOpt::Title},       {0, "header", true, TOpt::Header},
    {0, "footer", true, TOpt::Footer},       {'c', "columns", true, TOpt::Columns},
    {0, "sort", true, TOpt::Sort},           {'m', "multi", false, TOpt::Multi},
    {'s', "selected", true, TOpt::Selected}, {'a', "select-all", false, TOpt::SelectAll},
    {'z', "print0", false, TOpt::Print0},    {0, "select-1", false, TOpt::Select1},
    {0, "exit-0", false, TOpt::Exit0},       {0, "no-filter", false, TOpt::NoFilter},
    {'q', "query", true, TOpt::Query},       {0, "fuzzy", false, TOpt::Fuzzy},
    {0, "height", true, TOpt::Height},       {'h', "help", false, TOpt::Help},
    {'V', "version", false, TOpt::Version},
}};

// The limits and names in this text are typed in, as are those in the messages of Apply. A change
// to MaxColumns, MaxHeight or the words OrderOf takes must be made there too.
constexpr std::string_view Usage =
    "Usage: picklist [OPTION]... [ITEM]...\n"
    "Shows the items in a pick list on the terminal and writes the Value of what is\n"
    "taken to standard output. Without ITEM arguments the items are the lines of standard\n"
    "input, shown as they are read. Empty items are left out.\n"
    "\n"
    "  -0, --read0            standard input items end with NUL, not with a newline\n"
    "  -d, --delimiter C      split each item at its first C into the Text shown and the\n"
    "                         Value written (\\t stands for a tab); an item without C, or\n"
    "                         with nothing before it, shows the whole item; without this\n"
    "                         option both are the whole item\n"
    "  -t, --title TEXT       the title of the dialog (default: picklist)\n"
    "      --header TEXT      a header over each column\n"
    "      --footer TEXT      a line under the list\n"
    "  -c, --columns N        the number of list columns, 1 to 99 (default: from the\n"
    "                         widths of the items and of the screen)\n"
    "      --sort ORDER       text (the default: without regard to case, ties in byte\n"
    "                         order), natural (numbers in texts by value: file2 before\n"
    "                         file10) or none (the order of the input)\n"
    "  -m, --multi            several items can be marked (with --no-filter Space toggles\n"
    "                         and moves down, Ctrl+Space marks all, Shift+Space or\n"
    "                         Alt+Space clears all)\n"
    "  -s, --selected TEXT    mark the items whose Text is TEXT (in single mode: focus the\n"
    "                         first of them); may be given more than once\n"
    "  -a, --select-all       mark every item at the start (needs --multi)\n"
    "  -z, --print0           end each Value written with NUL, not with a newline\n"
    "      --no-filter        no filter line: letters jump to the items that begin with them\n"
    "  -q, --query TEXT       start with TEXT as the filter\n"
    "      --fuzzy            a filter word matches its characters in order, with anything\n"
    "                         between them\n"
    "      --height N[%]      draw the list in the bottom N rows (or N percent) of the\n"
    "                         terminal, under the earlier output, instead of the whole screen\n"
    "      --select-1         take the only item without showing the dialog\n"
    "      --exit-0           exit with status 1 at once when there are no items, without\n"
    "                         the message\n"
    "  -h, --help             show this help and exit\n"
    "  -V, --version          show the version and exit\n"
    "\n"
    "Typing narrows the list to the items that hold every word typed, ignoring case unless\n"
    "the word has a capital; ^word must begin the item, word$ end it, !word must not be\n"
    "in it. Backspace takes a character back; Esc clears the filter, and then cancels.\n"
    "Enter, Select or a double click takes the focused item. With --multi, Tab and\n"
    "Shift+Tab mark and move, Ctrl+Space marks and Alt+Space clears the items shown;\n"
    "Enter writes the Values of the marked items, shown or not,\n"
    "in list order, or the focused item's Value when none is marked.\n"
    "Esc, Cancel or the close icon cancels; Ctrl+Z suspends. Without a filter line Space\n"
    "takes the focused item too, unless with --multi. The bottom line shows the keys.\n"
    "\n"
    "Texts longer than 254 bytes are cut for the screen; invalid UTF-8 and control\n"
    "characters are shown as \\xNN. The Value written is always the original bytes.\n"
    "\n"
    "Exit status: 0 something was taken, 1 cancelled or no items, 2 an error (a bad option,\n"
    "standard output closed, no terminal, unreadable input, unwritable output), 130\n"
    "interrupted (SIGINT or Ctrl+C), 141 the reader of standard output was gone (SIGPIPE).\n";

const TOptionSpec* FindLong(std::string_view Name) {
    auto It = std::find_if(Specs.begin(), Specs.end(),
                           [Name](const TOptionSpec& S) { return S.Long == Name; });
    return It == Specs.end() ? nullptr : &*It;
}

// Options without a short letter hold 0 here and cannot be matched by accident: the letters come
// from NUL-ended arguments, so Name is never 0.
const TOptionSpec* FindShort(char Name) {
    auto It = std::find_if(Specs.begin(), Specs.end(),
                           [Name](const TOptionSpec& S) { return S.Short == Name; });
    return It == Specs.end() ? nullptr : &*It;
}

// The delimiter for an argument: one character, or \t for a tab.
std::optional<std::string> DelimiterOf(std::string_view Arg) {
    // Tested first because the backslash and the t are two characters, which the length check
    // below would refuse.
    if (Arg == "\\t") return std::string("\t");
    if (Arg.empty() || !IsValidUtf8(Arg)) return std::nullopt;
    // The bytes of the first code point: a lead byte and its continuation bytes.
    size_t Length = 1;
    while (Length < Arg.size() && (uint8_t(Arg[Length]) & 0xC0) == 0x80) ++Length;
    // Anything after the first code point is refused. "ab" stops at Length 1 of 2 and fails; a
    // two-byte letter such as C3 A9 reaches 2 of 2 and passes. A letter followed by a separate
    // combining mark is two code points and fails.
    if (Length != Arg.size()) return std::nullopt;
    return std::string(Arg);
}

std::optional<TTextOrder> OrderOf(std::string_view Arg) {
    if (Arg == "text") return TTextOrder::NoCase;
    if (Arg == "natural") return TTextOrder::Natural;
    if (Arg == "none") return TTextOrder::Input;
    return std::nullopt;
}

// Takes "15" as rows and "40%" as a percentage. The sign is cut off before the number is read, so
// a lone "%" leaves an empty text, which from_chars reports as an error.
std::optional<THeight> HeightOf(std::string_view Arg) {
    THeight H;
    H.Percent = Arg.ends_with('%');
    if (H.Percent) Arg.remove_suffix(1);
    auto [End, Ec] = std::from_chars(Arg.data(), Arg.data() + Arg.size(), H.Value);
    // from_chars stops at the first character that does not fit, so End must be checked as well:
    // "12x" reads 12 without an error but leaves the x. A leading space or plus sign and a number
    // too large for the type are errors already.
    if (Ec != std::errc() || End != Arg.data() + Arg.size() || H.Value < 1) return std::nullopt;
    if (H.Percent ? H.Value > 100 : H.Value > MaxHeight) return std::nullopt;
    return H;
}

std::optional<int> ColumnsOf(std::string_view Arg) {
    int N = 0;
    auto [End, Ec] = std::from_chars(Arg.data(), Arg.data() + Arg.size(), N);
    if (Ec != std::errc() || End != Arg.data() + Arg.size() || N < 1 || N > MaxColumns) {
        return std::nullopt;
    }
    return N;
}

// Good for one Run. It holds references to the caller's options and error text and writes straight
// into them, so what was stored before a failure stays stored.
class TParser {
public:
    TParser(std::span<const char* const> AArgs, TPickOptions& AOptions, std::string& AError)
        : Args(AArgs), Options(AOptions), Error(AError) {}

    bool Run() {
        bool OnlyItems = false;
        // The loop has no step of its own because Next moves by one or two places, depending on
        // whether an option took a separate value. Once Done is set, the arguments that follow are
        // not looked at, not even for mistakes.
        for (Next = 0; Next < Args.size() && !Done;) {
            std::string_view Arg = Args[Next++];
            // A lone "-" and an empty argument are too short to be options and become items. After
            // "--" so does everything else, which lets an item begin with a dash.
            if (OnlyItems || Arg.size() < 2 || Arg[0] != '-') {
                Options.Items.emplace_back(Arg);
            } else if (Arg == "--") {
                OnlyItems = true;
            } else if (Arg.starts_with("--")) {
                if (!Long(Arg.substr(2))) return false;
            } else if (!Shorts(Arg.substr(1))) {
                return false;
            }
        }
        // Checked after the loop so that --select-all may come before --multi. With --help or
        // --version the check is skipped, since the arguments after it were not read and --multi
        // may be among them.
        if (Options.SelectAll && !Options.Multi && !Done) {
            return Fail("--select-all needs --multi");
        }
        return true;
    }

private:
    // Returns false so that a caller can store the message and leave in one statement.
    bool Fail(std::string Message) {
        Error = std::move(Message);
        return false;
    }

    bool Long(std::string_view Body) {
        // Splits at the first '=' alone: "--title=a=b" gives the value "a=b". Without one, Eq is
        // npos and substr(0, Eq) is the whole body. The name must match in full; shortened names
        // are unknown options.
        const size_t Eq = Body.find('=');
        const TOptionSpec* Option = FindLong(Body.substr(0, Eq));
        if (!Option) return Fail("unknown option '--" + std::string(Body.substr(0, Eq)) + "'");
        const std::string Name = "--" + std::string(Option->Long);
        if (!Option->TakesValue) {
            if (Eq != std::string_view::npos) return Fail("option '" + Name + "' takes no value");
            return Apply(*Option, Name, {});
        }
        // An '=' with nothing after it still counts as a value, the empty one, so "--title=" does
        // not take the next argument.
        if (Eq != std::string_view::npos) return Apply(*Option, Name, Body.substr(Eq + 1));
        return ApplyNext(*Option, Name);
    }

    // Reads a cluster letter by letter until one takes a value; the rest of the cluster is then
    // that value. "-mc3" sets Multi and then Columns to 3, while "-mc" takes the number from the
    // next argument. An '=' is not skipped here: "-c=3" passes "=3" and fails.
    bool Shorts(std::string_view Letters) {
        for (size_t I = 0; I < Letters.size(); ++I) {
            const TOptionSpec* Option = FindShort(Letters[I]);
            const std::string Name = "-" + std::string(1, Letters[I]);
            if (!Option) return Fail("unknown option '" + Name + "'");
            if (!Option->TakesValue) {
                if (!Apply(*Option, Name, {})) return false;
                continue;
            }
            if (I + 1 < Letters.size()) return Apply(*Option, Name, Letters.substr(I + 1));
            return ApplyNext(*Option, Name);
        }
        return true;
    }

    // The next argument is taken whatever it looks like: "--title --multi" makes "--multi" the
    // title and does not turn Multi on.
    bool ApplyNext(const TOptionSpec& Option, const std::string& Name) {
        if (Next >= Args.size()) return Fail("option '" + Name + "' needs a value");
        return Apply(Option, Name, Args[Next++]);
    }

    // Name is the option as the messages should show it, "-c" or "--columns"; Value is empty for
    // options that take none. When an option is repeated the last value stands, except for
    // Selected, which collects them.
    bool Apply(const TOptionSpec& Option, const std::string& Name, std::string_view Value) {
        switch (Option.Id) {
            case TOpt::Read0:
                Options.Read0 = true;
                break;
            case TOpt::Delimiter: {
                std::optional<std::string> D = DelimiterOf(Value);
                // The value is checked before it is stored, here and in the other cases that can
                // fail, so a refused value leaves the option as it was.
                if (!D)
                    return Fail("option '" + Name + "' needs one character, not '" +
                                std::string(Value) + "'");
                Options.Delimiter = *D;
                break;
            }
            case TOpt::Title:
                Options.Title = Value;
                break;
            case TOpt::Header:
                Options.Header = Value;
                break;
            case TOpt::Footer:
                Options.Footer = Value;
                break;
            case TOpt::Columns: {
                std::optional<int> N = ColumnsOf(Value);
                if (!N)
                    return Fail("option '" + Name + "' needs a number from 1 to 99, not '" +
                                std::string(Value) + "'");
                Options.Columns = *N;
                break;
            }
            case TOpt::Sort: {
                std::optional<TTextOrder> Order = OrderOf(Value);
                if (!Order)
                    return Fail("option '" + Name + "' needs text, natural or none, not '" +
                                std::string(Value) + "'");
                Options.Order = *Order;
                break;
            }
            case TOpt::Multi:
                Options.Multi = true;
                break;
            case TOpt::Selected:
                Options.Selected.emplace_back(Value);
                break;
            case TOpt::SelectAll:
                Options.SelectAll = true;
                break;
            case TOpt::Print0:
                Options.Print0 = true;
                break;
            case TOpt::Select1:
                Options.Select1 = true;
                break;
            case TOpt::Exit0:
                Options.Exit0 = true;
                break;
            case TOpt::NoFilter:
                Options.Filter = false;
                break;
            case TOpt::Query:
                Options.Query = Value;
                break;
            case TOpt::Fuzzy:
                Options.Fuzzy = true;
                break;
            case TOpt::Height: {
                std::optional<THeight> H = HeightOf(Value);
                if (!H)
                    return Fail("option '" + Name +
                                "' needs rows (1 to 9999) or a percentage, not '" +
                                std::string(Value) + "'");
                Options.Height = *H;
                break;
            }
            case TOpt::Help:
                // Done ends the loop in Run, but Shorts still reads the rest of its cluster: "-hm"
                // also sets Multi, and an unknown letter after the h is an error.
                Options.Help = Done = true;
                break;
            case TOpt::Version:
                Options.Version = Done = true;
                break;
        }
        return true;
    }

    std::span<const char* const> Args;
    TPickOptions& Options;
    std::string& Error;
    // Index of the first argument not yet read. Run moves it past an argument before handling it,
    // so ApplyNext finds the value there.
    size_t Next = 0;
    bool Done = false;  // --help or --version came
};

}  // namespace

// On false, Error holds the message without the program's name, and Options may be partly filled.
// Nothing is printed here; that is left to the caller.
bool ParseOptions(std::span<const char* const> Args, TPickOptions& Options, std::string& Error) {
    return TParser(Args, Options, Error).Run();
}

// The view covers a whole string literal, so a NUL follows its last character. main depends on
// that when it hands data() to fputs.
std::string_view UsageText() {
    return Usage;
}

}  // namespace tui::picker
