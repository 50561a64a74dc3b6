// The command line of picklist: its options and items, parsed without side effects.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/picklist/text_order.h>

namespace tui::picker {

// --height: rows, or a percentage of the terminal's rows; Value 0 is the whole screen.
struct THeight {
    int Value = 0;
    bool Percent = false;
    friend bool operator==(const THeight&, const THeight&) = default;
};

struct TPickOptions {
    bool Read0 = false;     // standard input items end with NUL instead of a newline
    std::string Delimiter;  // one character; empty: Text and Value are the whole item
    std::string Title = "picklist";
    std::string Header;
    std::string Footer;
    int Columns = 0;                        // 0: from the widths of the items and the screen
    TTextOrder Order = TTextOrder::NoCase;  // --sort: text, natural or none (Input)
    bool Multi = false;
    std::vector<std::string> Selected;  // Texts to mark (or, in single mode, to focus)
    bool SelectAll = false;
    bool Print0 = false;   // results end with NUL instead of a newline
    bool Select1 = false;  // one item: taken without the dialog
    bool Exit0 = false;    // no items: exit 1 without the message
    bool Filter = true;    // a filter line; --no-filter: the type-ahead search
    std::string Query;     // the filter to start with
    bool Fuzzy = false;
    THeight Height;
    bool Help = false;
    bool Version = false;
    std::vector<std::string> Items;  // the arguments that are not options
};

constexpr int MaxColumns = 99;
constexpr int MaxHeight = 9999;

// Parses the arguments after the program name. Options and items may come in any order;
// "--" makes every later argument an item. Long options take their value as "--name=value"
// or as the next argument; short ones as the rest of the argument or the next one, and
// short flags may be bundled ("-mz"). --help and --version end the parsing. Returns false
// with one line in Error on an unknown option, a missing or bad value, or --select-all
// without --multi.
bool ParseOptions(std::span<const char* const> Args, TPickOptions& Options, std::string& Error);

// The text of --help.
std::string_view UsageText();

}  // namespace tui::picker
