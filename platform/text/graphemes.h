// UTF-8 text by user-perceived characters: grapheme clusters, display widths, safe cuts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// One user-perceived character (a grapheme cluster) at the start of some text.
struct TUI_API TGrapheme {
    size_t Length = 0;  // its bytes, at least 1
    // Display columns: 2 for wide characters, 0 for a cluster of invisible format characters
    // only, else 1. An invalid byte is a cluster of its own, one column wide (shown as U+FFFD);
    // so is each control character (shown as a symbol).
    uint8_t Width = 0;
    // Several visible code points drawn as one (emoji sequences, flags, emoji presentation),
    // or a code point of disputed width (wide emoji, U+3248-324F, U+4DC0-4DFF, the wide code
    // points of Unicode 13 and later, all two columns here): terminals disagree about how many
    // columns they take.
    bool Complex = false;
};

// The cluster at the start of Text, which must not be empty.
TUI_API TGrapheme NextGrapheme(std::string_view Text);

// Calls Visit(Cluster, Grapheme) for each cluster of Text in order.
template <class TVisit>
void ForEachGrapheme(std::string_view Text, TVisit&& Visit) {
    while (!Text.empty()) {
        const TGrapheme G = NextGrapheme(Text);
        Visit(Text.substr(0, G.Length), G);
        Text.remove_prefix(G.Length);
    }
}

// The most columns that some terminal may give the display form of one cluster (see
// AppendDisplayCluster), at least 1: each visible code point on its own, two for the wide
// ones, emoji and the disputed ones (those drawn two columns wide here that some terminals
// draw narrow, or the other way round).
TUI_API int TerminalReach(std::string_view Shown);

// A form of a cluster's display form one column wide in every terminal, for a place where
// its reach would run past the screen's edge: its first code point, or U+FFFD.
TUI_API std::string_view NarrowStandIn(std::string_view Shown);

// The display columns of Text.
TUI_API int TextWidth(std::string_view Text);

// The bytes of the longest start of Text made of whole clusters that fits in MaxWidth columns;
// Width, when given, receives their columns.
TUI_API size_t FitWidth(std::string_view Text, int MaxWidth, int* Width = nullptr);

// The bytes of the clusters that start within the first Columns columns of Text; Skipped, when
// given, receives their columns (more than Columns when a wide character straddles the edge).
TUI_API size_t SkipWidth(std::string_view Text, int Columns, int* Skipped = nullptr);

// The bytes of the longest start of Text of at most MaxBytes that ends between two clusters.
TUI_API size_t FitBytes(std::string_view Text, size_t MaxBytes);

// Where the cluster that ends at Pos starts (0 when Pos is 0).
TUI_API size_t PrevGrapheme(std::string_view Text, size_t Pos);

// Whether Text is well-formed UTF-8.
TUI_API bool IsValidUtf8(std::string_view Text);

// Text as the screen shows it, as valid UTF-8 free of control codes: each invalid byte and C1
// control as U+FFFD, each C0 control and DEL as its PC symbol, format controls (bidirectional
// controls, invisible joiners) left out except a joiner or a flag's tags inside an emoji
// sequence, a variation selector after a character without variants left out, an unassigned
// code point (which terminals draw one, two or no columns wide) as U+FFFD. Each cluster's form
// is one cluster of the same width again, which nothing written after it joins: a mark without
// a base is drawn on a blank, and a cluster that would join the next one (a lone regional
// indicator, say) or that starts with another invisible code point is U+FFFD.
TUI_API std::string DisplayText(std::string_view Text);

// Appends the form that one cluster of text (as NextGrapheme found it) takes on screen, under
// the rules of DisplayText. Nothing for width 0.
TUI_API void AppendDisplayCluster(std::string_view Cluster, std::string& Out);

}  // namespace tui
