// TPickListBox: check marks, the multi-select keys, the data record and the focus report.
#include <algorithm>
#include <cstring>
#include <string_view>

#include <picklist/framework/objects/strings.h>
#include <picklist/framework/views/group.h>
#include <picklist/picklist/pick_commands.h>
#include <picklist/picklist/pick_list_box.h>
#include <picklist/picklist/strutil.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

// A code page 437 byte, not UTF-8, so MarkText converts it with Cp437GlyphUtf8 before joining it
// to an item's text.
constexpr char CheckMark = '\xFB';
// That of TListViewer, then the match colour.
constexpr char PickListPalette[] = "\x1A\x1B\x1C\x1D\x21";

// Text with its first visible character (and the invisible ones before it) replaced by the
// check mark and blanks up to that character's width.
std::string MarkText(std::string_view Text) {
    size_t Cut = 0;
    int Width = 0;
    // Clusters of width 0 are cut along with the first visible one. For a first character two
    // columns wide the result starts with the mark and one blank, so the rest stays in its
    // columns. When nothing in Text is visible, Cut reaches the end and the mark stands alone.
    while (Cut < Text.size() && Width == 0) {
        const TGrapheme G = NextGrapheme(Text.substr(Cut));
        Cut += G.Length;
        Width = G.Width;
    }
    std::string Marked(Cp437GlyphUtf8(uint8_t(CheckMark)));
    Marked.append(size_t(std::max(Width - 1, 0)), ' ');
    Marked.append(Text.substr(Cut));
    return Marked;
}

}  // namespace

TPickListBox::TPickListBox(const TRect& Bounds, uint16_t ANumCols, bool ANotifyFocus,
                           PScrollBar AScrollBar)
    : TSortedListBox(Bounds, ANumCols, AScrollBar), NotifyFocus(ANotifyFocus) {}

size_t TPickListBox::DataSize() {
    return sizeof(TPickListRec);
}

TPalette TPickListBox::GetPalette() const {
    // The -1 drops the terminating zero, leaving five entries; the last is the one HighlightText
    // asks for as MapColor(5).
    return TPalette(PickListPalette, sizeof(PickListPalette) - 1);
}

void TPickListBox::GetData(void* Rec) {
    auto& R = *static_cast<TPickListRec*>(Rec);
    TListBoxRec Base{};
    TSortedListBox::GetData(&Base);
    R.List = Base.List;
    // Base.Selection counts the rows shown, the record counts items of List. With Shown {2, 5, 9}
    // and row 1 focused, Selection becomes 5.
    R.Selection = Range > 0 ? ListIndex(Base.Selection) : Narrowed ? -1 : Base.Selection;
    R.MultiSelect = MultiSelect;
}

void TPickListBox::HandleEvent(TEvent& Event) {
    PollFilter();
    // Taken after PollFilter, which may move the focus itself: only a move made by this event may
    // change Anchor below.
    const int Before = Focused;
    if (List && Range > 0) {
        if (MultiSelect) {
            HandleMultiSelect(Event);
        } else if (Narrowed || (Event.What == evKeyDown && Event.KeyCode == kbSpace)) {
            // Space selects, also during a type-ahead search: the list viewer's own handler,
            // past the sorted list box's search.
            TListViewer::HandleEvent(Event);  // NOLINT(bugprone-parent-virtual-call)
        } else {
            TSortedListBox::HandleEvent(Event);
        }
    }
    // A move while matching goes on: the results to come keep the new focus.
    if (Pending && Range > 0 && Focused != Before) Anchor = ListIndex(Focused);
    // Runs for every event, so a focus moved by PollFilter or between events is reported here too.
    ReportFocus();
}

void TPickListBox::SetData(void* Rec) {
    auto& R = *static_cast<TPickListRec*>(Rec);
    MultiSelect = R.MultiSelect != 0;
    LastFocused = R.Selection;
    if (!R.List && R.Builder) R.List = R.Builder();
    if (!R.List) return;
    if (auto* Sorted = dynamic_cast<PSortedCollection>(R.List)) Sorted->Duplicates = true;
    NewList(R.List);
    FocusListItem(R.Selection);
    // Equal values keep ReportFocus quiet, so the focus set here is not broadcast as a move.
    LastFocused = Focused;  // a Selection outside the items was clamped
}

std::string TPickListBox::GetText(int Item, int /*MaxLen*/) {
    const PPickItem P = ItemAt(Item);
    const std::string_view Text = StrView(P->Text);
    return P->Selected && !Text.empty() ? MarkText(Text) : std::string(Text);
}

std::string TPickListBox::EmptyText() {
    const auto* Picks = dynamic_cast<PPickCollection>(List);
    return Picks && !Picks->EmptyNote.empty() ? Picks->EmptyNote : TSortedListBox::EmptyText();
}

std::string TPickListBox::EndText() {
    const auto* Picks = dynamic_cast<PPickCollection>(List);
    return Picks ? Picks->EndNote : std::string();
}

bool TPickListBox::IsSelected(int Item) {
    return Item == Focused || ItemAt(Item)->Selected;
}

void* TPickListBox::GetKey(std::string& S) {
    S = UpperStr(S);
    // The collection compares keys through the address of a PString slot, hence the extra level. A
    // null slot compares as an empty string.
    KeySlot = S.empty() ? nullptr : KeyOf(S);
    return &KeySlot;
}

std::string TPickListBox::SearchPrefix() {
    if (!List || List->Count == 0) return {};
    if (auto* Pick = dynamic_cast<PPickCollection>(List))
        return std::string(Pick->SharedBlanks(), ' ');
    // Starts at the longest possible Text and can only fall: "  ab" and " c" give 2, then 1. A
    // Text without a leading blank ends the pass at 0.
    size_t Blanks = MaxStrLen;  // another collection of pick items: one pass
    for (int I = 0; I < List->Count && Blanks > 0; ++I) {
        Blanks =
            std::min(Blanks, LeadingBlanks(StrView(static_cast<PPickItem>(List->At(I))->Text)));
    }
    return std::string(Blanks, ' ');
}

void TPickListBox::HighlightText(TDrawBuffer& B, int Item, int X, int Indent, int Width,
                                 uint8_t Color) {
    if (ItemFilter.KeepsAll()) return;
    const std::string_view Text = StrView(ItemAt(Item)->Text);
    // The ranges count from the end of the skipped blanks, so FilterSkip is added back below. The
    // substr needs FilterSkip to be no longer than Text, which holds while it is the count of
    // blanks shared by all items.
    const std::vector<TMatchRange> Ranges = ItemFilter.Ranges(Text.substr(FilterSkip));
    if (Ranges.empty()) return;
    // A mark changes the start of the shown text only: columns count from its end.
    const int Offset = TextWidth(GetText(Item, 0)) - TextWidth(Text);
    // The high four bits, the background, come from the row and the low four from the match
    // colour: 0x30 and 0x1E give 0x3E.
    const auto Match = uint8_t((Color & 0xF0) | (MapColor(5) & 0x0F));
    for (const TMatchRange& R : Ranges) {
        const int First = Offset + TextWidth(Text.substr(0, FilterSkip + R.Begin));
        const int Last = Offset + TextWidth(Text.substr(0, FilterSkip + R.End));
        // Clips the match to the visible columns. With X 2, Indent 3 and Width 10, a match over
        // columns 1 to 4 recolours only columns 3 and 4, at positions 2 and 3 of B.
        for (int Col = std::max(First, Indent); Col < std::min(Last, Indent + Width); ++Col) {
            B.PutAttribute(X + Col - Indent, Match);
        }
    }
}

void TPickListBox::NewList(PCollection AList) {
    // The matching reads the list that is about to be replaced, so it has to end first. Narrowed
    // and Shown are reset before the base call as well, since ListIndex would otherwise map rows
    // of the new list through the old indices.
    if (Run) Run->Cancel();
    Pending = false;
    Narrowed = false;
    Shown.clear();
    TSortedListBox::NewList(AList);
    if (!List) return;
    // Must precede Narrow, which matches each Text from FilterSkip on.
    SurveyList();
    Narrow(0);
}

void TPickListBox::ChangeList(const std::function<int(int Focused)>& Change,
                              std::optional<int32_t> AddedMarks) {
    if (!List) return;
    if (Run) Run->Cancel();
    Pending = false;
    const int Index = Change(List->Count > 0 ? FocusedListIndex() : -1);
    if (AddedMarks) {
        Marked += *AddedMarks;
        // Added items may begin with fewer blanks than the rest, so the skip is taken anew even
        // when the marks are not recounted.
        FilterSkip = SearchPrefix().size();
    } else {
        SurveyList();
    }
    Narrow(std::max(Index, 0));
}

int TPickListBox::FocusedListIndex() const {
    return Pending ? Anchor : Range > 0 ? ListIndex(Focused) : HiddenFocus;
}

void TPickListBox::SurveyList() {
    Marked = 0;
    List->ForEach([this](void* Item) { Marked += static_cast<PPickItem>(Item)->Selected != 0; });
    FilterSkip = SearchPrefix().size();
}

void TPickListBox::SetFilter(TItemFilter AFilter) {
    // Taken before the filter and Shown change, while the row numbers still mean the old items.
    const int Index = FocusedListIndex();
    // A filter that only narrows the last one looks at what that one kept.
    const bool Within = !Pending && Narrowed && AFilter.Narrows(ItemFilter);
    ItemFilter = std::move(AFilter);
    if (!List) return;
    if (Within) {
        // Shown is passed as a copy: it stays on screen while a run goes on, and Narrow overwrites
        // it otherwise.
        Narrow(Index, Shown);
    } else {
        Narrow(Index);
    }
}

void TPickListBox::MarkShown(bool AMarked) {
    if (!List) return;
    for (int I = 0; I < Range; ++I) SetMark(ItemAt(I), AMarked);
    DrawView();
}

void TPickListBox::ToggleFocused() {
    if (!MultiSelect || Range == 0) return;
    const PPickItem P = ItemAt(Focused);
    SetMark(P, !P->Selected);
    DrawView();
}

bool TPickListBox::PollFilter() {
    if (!Pending) return false;
    std::vector<int32_t> Came;
    Pending = !Run->Take(Came);
    // A run that ends without any match goes on past this line, so that the old rows are still
    // replaced by an empty list.
    if (Came.empty() && Pending) return true;
    // Narrowed and Shown change only now, not in StartRun, so the rows shown until the first
    // results keep their mapping.
    if (Fresh) {
        Shown.clear();
        Narrowed = true;
        TopItem = 0;
        Fresh = false;
    }
    Shown.insert(Shown.end(), Came.begin(), Came.end());
    SetRange(int(Shown.size()));
    if (Range == 0 && !Pending) HiddenFocus = Anchor;
    // Repeated for each batch, as the anchor may not have come yet. With Anchor 500, a first batch
    // {10, 200} focuses row 1, the last; when {500, 900} follows, the focus moves to row 2.
    FocusListItem(Anchor);
    return Pending;
}

void TPickListBox::HelpFilter(int Ms) {
    if (Pending) Run->Help(Ms);
}

void TPickListBox::StartRun(int Index, std::optional<std::vector<int32_t>> Within) {
    if (!Pool) Pool = std::make_unique<TWorkerPool>();
    if (!Run) Run = std::make_unique<TFilterRun>(*Pool);
    Run->Start(*List, ItemFilter, FilterSkip, std::move(Within));
    Anchor = Index;
    Pending = Fresh = true;
}

void TPickListBox::Narrow(int Index, std::optional<std::vector<int32_t>> Within) {
    const bool Narrowing = !ItemFilter.KeepsAll();
    // Counts what is really to be matched, so a long list already narrowed to a few items is
    // filtered at once, without the pool.
    const size_t Candidates = Within ? Within->size() : size_t(List->Count);
    if (Narrowing && Candidates > TFilterRun::ChunkItems) {
        StartRun(Index, std::move(Within));
        return;
    }
    if (Run) Run->Cancel();
    Pending = false;
    Narrowed = Narrowing;
    std::vector<int32_t> Kept;
    const auto Consider = [&](int32_t I) {
        const std::string_view Text = StrView(static_cast<PPickItem>(List->At(I))->Text);
        // The min keeps substr from throwing on a Text shorter than FilterSkip.
        if (ItemFilter.Matches(Text.substr(std::min(FilterSkip, Text.size())))) Kept.push_back(I);
    };
    if (Narrowed && Within) {
        for (int32_t I : *Within) Consider(I);
    } else if (Narrowed) {
        for (int32_t I = 0; I < List->Count; ++I) Consider(I);
    }
    Shown = std::move(Kept);
    TopItem = 0;
    // When the filter keeps everything, Shown stays empty and rows are list indices.
    SetRange(Narrowed ? int(Shown.size()) : List->Count);
    // With no row to focus, the index is remembered here, and FocusedListIndex hands it to the
    // next filter.
    if (Range == 0) HiddenFocus = Index;
    FocusListItem(Index);
}

void TPickListBox::FocusListItem(int Index) {
    if (Range == 0) {
        Focused = 0;
        DrawView();
        return;
    }
    // Relies on Shown being ascending. With Shown {2, 5, 9}, Index 6 gives row 2 (item 9); Index
    // 12 gives 3, clamped to row 2. The clamp needs the Range of at least 1 ensured above.
    const int Item =
        Narrowed ? int(std::lower_bound(Shown.begin(), Shown.end(), Index) - Shown.begin()) : Index;
    FocusItem(std::clamp(Item, 0, Range - 1));
}

void TPickListBox::SetMark(PPickItem P, bool AMarked) {
    // Adds the difference between new and old state, so marking a marked item adds 0. It must read
    // Selected before the next line overwrites it.
    Marked += int(AMarked) - int(P->Selected != 0);
    P->Selected = AMarked;
}

std::string TPickListBox::SearchText(int Item) {
    if (Order() == TTextOrder::Bytes) return TSortedListBox::SearchText(Item);
    return std::string(StrView(ItemAt(Item)->Text));
}

int TPickListBox::SearchIndex(std::string Text) {
    const bool Going = SearchPos >= 0;
    switch (Order()) {
        case TTextOrder::Natural:
            return FindForward(Text, Going ? Focused : 0);
        case TTextOrder::Input:
            // A search going on starts at the focus, so an item that still matches the longer text
            // keeps it. Focused + 1 may equal the count; FindForward wraps it to 0.
            return FindForward(Text, Going ? Focused : Focused + 1);
        default:
            return TSortedListBox::SearchIndex(std::move(Text));
    }
}

void TPickListBox::HandleMultiSelect(TEvent& Event) {
    const PPickItem P = ItemAt(Focused);
    if (Event.What == evMouseDown && Event.Double) {
        SetMark(P, !P->Selected);
        DrawView();
        ClearEvent(Event);
    } else if (Event.What == evKeyDown && Event.KeyCode == kbSpace) {
        HandleSpace(Event, P);
    } else if (Event.What == evKeyDown && Event.KeyCode == kbAltSpace) {
        MarkAll(false);
        ClearEvent(Event);
    } else if (Narrowed) {
        TListViewer::HandleEvent(Event);  // NOLINT(bugprone-parent-virtual-call)
    } else {
        TSortedListBox::HandleEvent(Event);
    }
}

void TPickListBox::HandleSpace(TEvent& Event, PPickItem P) {
    // Tested before Shift, so with both held all items are marked.
    if (Event.Shift & kbCtrlShift) {
        MarkAll(true);
    } else if (Event.Shift & kbShift) {
        MarkAll(false);
    } else {
        SetMark(P, !P->Selected);
        // On the last row there is no move down, so the mark is drawn explicitly.
        if (Focused < Range - 1) {
            // The list viewer's own handler, so that the type-ahead position is kept.
            Event.KeyCode = kbDown;
            TListViewer::HandleEvent(Event);  // NOLINT(bugprone-parent-virtual-call)
        } else {
            DrawView();
        }
    }
    ClearEvent(Event);
}

void TPickListBox::MarkAll(bool AMarked) {
    // Reaches items that the filter hides too, unlike MarkShown, and sets Marked outright instead
    // of going through SetMark.
    List->ForEach([AMarked](void* Item) { static_cast<PPickItem>(Item)->Selected = AMarked; });
    Marked = AMarked ? List->Count : 0;
    DrawView();
}

TTextOrder TPickListBox::Order() const {
    const auto* Pick = dynamic_cast<const TPickCollection*>(List);
    return Pick ? Pick->Order : TTextOrder::Bytes;
}

int TPickListBox::FindForward(std::string_view Text, int From) const {
    for (int Step = 0; Step < List->Count; ++Step) {
        // With 5 items and From 3 the order is 3, 4, 0, 1, 2. ItemAt takes a row, which equals the
        // list index only while the list is not narrowed; HandleEvent keeps type-ahead off
        // otherwise.
        const int I = (From + Step) % List->Count;
        if (StartsWithNoCase(StrView(ItemAt(I)->Text), Text)) return I;
    }
    return -1;
}

void TPickListBox::ReportFocus() {
    if (!NotifyFocus || Focused == LastFocused || !List || Focused >= Range) return;
    // Updated before the broadcast, so a receiver that causes another report does not get the same
    // focus twice.
    LastFocused = Focused;
    Message(Owner, evBroadcast, cmItemFocused, ItemAt(Focused));
}

}  // namespace tui
