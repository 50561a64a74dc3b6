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

constexpr char CheckMark = '\xFB';

// Text with its first visible character (and the invisible ones before it) replaced by the
// check mark and blanks up to that character's width.
std::string MarkText(std::string_view Text) {
    size_t Cut = 0;
    int Width = 0;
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

// The key of the last GetKey: a length-prefixed copy of the search text and the slot that
// points at it (null for an empty text), shared by all pick list boxes.
char KeyText[1 + MaxStrLen];
PString KeySlot = nullptr;

}  // namespace

TPickListBox::TPickListBox(const TRect& Bounds, uint16_t ANumCols, bool ANotifyFocus,
                           PScrollBar AScrollBar)
    : TSortedListBox(Bounds, ANumCols, AScrollBar), NotifyFocus(ANotifyFocus) {}

size_t TPickListBox::DataSize() {
    return sizeof(TPickListRec);
}

void TPickListBox::GetData(void* Rec) {
    auto& R = *static_cast<TPickListRec*>(Rec);
    TListBoxRec Base{};
    TSortedListBox::GetData(&Base);
    R.List = Base.List;
    R.Selection = Base.Selection;
    R.MultiSelect = MultiSelect;
}

void TPickListBox::HandleEvent(TEvent& Event) {
    if (List && List->Count > 0) {
        if (MultiSelect) {
            HandleMultiSelect(Event);
        } else if (Event.What == evKeyDown && Event.KeyCode == kbSpace) {
            // Selects, also during a type-ahead search: the list viewer's own handler, past
            // the sorted list box's search.
            TListViewer::HandleEvent(Event);  // NOLINT(bugprone-parent-virtual-call)
        } else {
            TSortedListBox::HandleEvent(Event);
        }
    }
    ReportFocus();
}

void TPickListBox::SetData(void* Rec) {
    auto& R = *static_cast<TPickListRec*>(Rec);
    MultiSelect = R.MultiSelect != 0;
    LastFocused = R.Selection;
    if (!R.List && R.Builder) R.List = R.Builder();
    if (!R.List) return;
    if (auto* Sorted = dynamic_cast<PSortedCollection>(R.List)) Sorted->Duplicates = true;
    TListBoxRec Base{R.List, R.Selection};
    TSortedListBox::SetData(&Base);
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

bool TPickListBox::IsSelected(int Item) {
    return Item == Focused || ItemAt(Item)->Selected;
}

void* TPickListBox::GetKey(std::string& S) {
    S = UpperStr(S);
    KeyText[0] = static_cast<char>(S.size());
    // A length-prefixed string, not a null-terminated one.
    std::memcpy(KeyText + 1, S.data(), S.size());  // NOLINT(bugprone-not-null-terminated-result)
    KeySlot = S.empty() ? nullptr : KeyText;
    return &KeySlot;
}

std::string TPickListBox::SearchPrefix() {
    if (!List || List->Count == 0) return {};
    size_t Blanks = MaxStrLen;
    for (int I = 0; I < List->Count && Blanks > 0; ++I) {
        const std::string_view Text = StrView(ItemAt(I)->Text);
        Blanks = std::min({Blanks, Text.size(), Text.find_first_not_of(' ')});
    }
    return std::string(Blanks, ' ');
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
            return FindForward(Text, Going ? Focused : Focused + 1);
        default:
            return TSortedListBox::SearchIndex(std::move(Text));
    }
}

void TPickListBox::HandleMultiSelect(TEvent& Event) {
    const PPickItem P = ItemAt(Focused);
    if (Event.What == evMouseDown && Event.Double) {
        P->Selected = !P->Selected;
        DrawView();
        ClearEvent(Event);
    } else if (Event.What == evKeyDown && Event.KeyCode == kbSpace) {
        HandleSpace(Event, P);
    } else if (Event.What == evKeyDown && Event.KeyCode == kbAltSpace) {
        MarkAll(false);
        ClearEvent(Event);
    } else {
        TSortedListBox::HandleEvent(Event);
    }
}

void TPickListBox::HandleSpace(TEvent& Event, PPickItem P) {
    if (Event.Shift & kbCtrlShift) {
        MarkAll(true);
    } else if (Event.Shift & kbShift) {
        MarkAll(false);
    } else {
        P->Selected = !P->Selected;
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

void TPickListBox::MarkAll(bool Marked) {
    List->ForEach([Marked](void* Item) { static_cast<PPickItem>(Item)->Selected = Marked; });
    DrawView();
}

TTextOrder TPickListBox::Order() const {
    const auto* Pick = dynamic_cast<const TPickCollection*>(List);
    return Pick ? Pick->Order : TTextOrder::Bytes;
}

int TPickListBox::FindForward(std::string_view Text, int From) const {
    for (int Step = 0; Step < List->Count; ++Step) {
        const int I = (From + Step) % List->Count;
        if (StartsWithNoCase(StrView(ItemAt(I)->Text), Text)) return I;
    }
    return -1;
}

void TPickListBox::ReportFocus() {
    if (!NotifyFocus || Focused == LastFocused || !List || Focused >= List->Count) return;
    LastFocused = Focused;
    Message(Owner, evBroadcast, cmItemFocused, List->At(Focused));
}

}  // namespace tui
