// Building the pick list: shown texts, a sort by key prefix, appending in order; the output.
#include "picker/pick_list.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "picker/shown_text.h"

namespace tui::picker {

namespace {

// One item while the list is built. Prefix holds the first 8 bytes of the shown text, big
// endian and zero padded, so most comparisons touch no string: a shown text holds no NUL.
struct TEntry {
    uint64_t Prefix;
    PPickItem Item;
    uint32_t Line;
    bool Named;  // its Text is one of the --selected ones
};

uint64_t PrefixOf(std::string_view Text) {
    uint8_t Bytes[8] = {};
    std::memcpy(Bytes, Text.data(), std::min<size_t>(Text.size(), 8));
    uint64_t P = 0;
    for (uint8_t B : Bytes) P = P << 8 | B;
    return P;
}

// The collection's order (unsigned bytes, a proper prefix first), then input order.
bool Before(const TEntry& A, const TEntry& B) {
    if (A.Prefix != B.Prefix) return A.Prefix < B.Prefix;
    const int Order = StrView(A.Item->Text).compare(StrView(B.Item->Text));
    return Order != 0 ? Order < 0 : A.Line < B.Line;
}

}  // namespace

TPickList BuildPickList(const TLineStore& Store, const TItemRules& Rules) {
    const std::unordered_set<std::string_view> Named(Rules.Selected.begin(),
                                                     Rules.Selected.end());
    TPickList Result;
    std::vector<TEntry> Entries;
    Entries.reserve(Store.Count());
    std::string Scratch;
    for (size_t I = 0; I < Store.Count(); ++I) {
        const std::string_view Text = SplitItem(Store[I], Rules.Delimiter).Text;
        const std::string_view Shown = ShownText(Text, Scratch);
        if (Shown.empty()) continue;
        const PPickItem Item = NewPickItem(Shown);
        const bool IsNamed = !Named.empty() && Named.contains(Text);
        Item->Selected = Rules.Multi && (Rules.SelectAll || IsNamed);
        Result.LongestWidth = std::max(Result.LongestWidth, ShownWidth(Shown));
        Entries.push_back({PrefixOf(StrView(Item->Text)), Item, uint32_t(I), IsNamed});
    }
    std::sort(Entries.begin(), Entries.end(), Before);

    const int Count = int(Entries.size());
    Result.List = std::make_unique<TPickCollection>(std::max(Count, 1), 16);
    Result.Lines.reserve(Entries.size());
    Result.Focus = -1;
    for (const TEntry& E : Entries) {
        if (E.Named && Result.Focus < 0) Result.Focus = Result.List->Count;
        // Already in the collection's order: appended without a search.
        Result.List->AtInsert(Result.List->Count, E.Item);
        Result.Lines.push_back(E.Line);
    }
    Result.Focus = std::max(Result.Focus, 0);
    return Result;
}

std::vector<uint32_t> ChosenItems(const TCollection& List, std::span<const uint32_t> Lines,
                                  bool Multi, int Focused) {
    std::vector<uint32_t> Chosen;
    if (Multi) {
        for (int I = 0; I < List.Count; ++I) {
            if (static_cast<PPickItem>(List.At(I))->Selected) Chosen.push_back(Lines[I]);
        }
    }
    if (Chosen.empty() && Focused >= 0 && Focused < List.Count) Chosen.push_back(Lines[Focused]);
    return Chosen;
}

std::string FormOutput(const TLineStore& Store, std::span<const uint32_t> Chosen,
                       std::string_view Delimiter, bool Print0) {
    std::string Out;
    for (uint32_t Line : Chosen) {
        Out.append(SplitItem(Store[Line], Delimiter).Value);
        Out.push_back(Print0 ? '\0' : '\n');
    }
    return Out;
}

}  // namespace tui::picker
