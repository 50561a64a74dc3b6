// TListBox and TSortedListBox: the collection, the data record and the type-ahead search.
#include <algorithm>
#include <cstring>
#include <string_view>

#include <picklist/framework/dialogs/list_box.h>
#include <picklist/framework/objects/strings.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

// Whether a key's text is one of the letters a..z, A..Z.
bool IsLetter(std::string_view Text) {
    // A non-ASCII character arrives as two or more UTF-8 bytes, so the size test turns it away
    // together with empty text.
    if (Text.size() != 1) return false;
    const char Ch = Text[0];
    return (Ch >= 'a' && Ch <= 'z') || (Ch >= 'A' && Ch <= 'Z');
}

bool StartsWithNoCase(std::string_view Text, std::string_view Prefix) {
    // The size test has to come first, because std::equal reads as many bytes of Text as Prefix
    // holds. An empty Prefix matches any Text.
    return Text.size() >= Prefix.size() &&
           std::equal(Prefix.begin(), Prefix.end(), Text.begin(),
                      [](char A, char B) { return UpCase(A) == UpCase(B); });
}

}  // namespace

TListBox::TListBox(const TRect& Bounds, int ANumCols, PScrollBar AScrollBar)
    : TListViewer(Bounds, ANumCols, nullptr, AScrollBar) {
    SetRange(0);
}

TListBox::~TListBox() {
    delete List;
}

size_t TListBox::DataSize() {
    return sizeof(TListBoxRec);
}

void TListBox::GetData(void* Rec) {
    auto* R = static_cast<TListBoxRec*>(Rec);
    R->List = List;
    R->Selection = Focused;
}

void TListBox::SetData(void* Rec) {
    auto* R = static_cast<TListBoxRec*>(Rec);
    // NewList sets the Range that FocusItemNum clamps to, so it has to run first: Selection 9 with
    // a list of 5 items focuses item 4.
    NewList(R->List);
    FocusItemNum(R->Selection);
}

std::string TListBox::GetText(int Item, int MaxLen) {
    if (!List) return {};
    std::string_view S = StrView(static_cast<const char*>(List->At(Item)));
    return std::string(S.substr(0, FitWidth(S, MaxLen)));
}

void TListBox::NewList(PCollection AList) {
    // Handing in the collection already shown keeps it alive and just takes its count anew.
    if (List != AList) delete List;
    List = AList;
    SetRange(List ? List->Count : 0);
    if (Range > 0) {
        // SetRange does not redraw, so both branches must. FocusItemNum would not do here: it
        // skips the redraw when Focused is already 0.
        FocusItem(0);
    } else {
        DrawView();
    }
}

TSortedListBox::TSortedListBox(const TRect& Bounds, int ANumCols, PScrollBar AScrollBar)
    : TListBox(Bounds, ANumCols, AScrollBar) {}

void TSortedListBox::Draw() {
    TListBox::Draw();
    if (SearchPos < 0) return;
    const std::string Text = SearchText(Focused);
    // SearchPos is a byte index, so the matched length is one more. The base Draw left the cursor
    // at the start of the focused text; TextWidth turns the matched bytes into the columns to move
    // it by.
    const std::string_view Matched = std::string_view(Text).substr(0, size_t(SearchPos) + 1);
    SetCursor(Cursor.X + TextWidth(Matched), Cursor.Y);
}

void TSortedListBox::HandleEvent(TEvent& Event) {
    // Type-ahead sees the key before the base class, which would take a Space during a search as
    // selecting the item.
    if (Event.What == evKeyDown && TypeAhead(Event)) {
        ClearEvent(Event);
        return;
    }
    int Old = Focused;
    TListBox::HandleEvent(Event);
    // Comparing the focus covers keys, mouse and scroll bar alike. FocusItem drew while SearchPos
    // was still set, so another draw is needed to put the cursor back at the start of the text.
    if (Focused != Old && SearchPos >= 0) {
        SearchPos = -1;
        DrawView();
    }
}

void TSortedListBox::NewList(PCollection AList) {
    // Reset before the base call, which draws and would otherwise place the cursor by the old
    // search.
    SearchPos = -1;
    TListBox::NewList(AList);
}

void* TSortedListBox::GetKey(std::string& S) {
    return S.empty() ? nullptr : KeyOf(S);
}

PString TSortedListBox::KeyOf(std::string_view S) {
    const size_t Len = std::min(S.size(), MaxStrLen);
    SearchKey[0] = char(Len);
    // A length-prefixed string, not a null-terminated one.
    std::memcpy(SearchKey + 1, S.data(), Len);  // NOLINT(bugprone-not-null-terminated-result)
    return SearchKey;
}

std::string TSortedListBox::SearchPrefix() {
    return {};
}

std::string TSortedListBox::SearchText(int Item) {
    return GetText(Item, MaxStrLen);
}

int TSortedListBox::SearchIndex(std::string Text) {
    int Index = 0;
    // The cast relies on the dynamic_cast check in TypeAhead. Only the index is used; Lookup
    // decides whether the item fits.
    static_cast<PSortedCollection>(List)->Search(GetKey(Text), Index);
    return Index;
}

bool TSortedListBox::TypeAhead(const TEvent& Event) {
    if (Range == 0 || !dynamic_cast<PSortedCollection>(List)) return false;
    // Only keys that search come this far: the prefix may take a pass over all the items.
    const std::string_view Typed = Event.Text();
    const bool Back = Event.KeyCode == kbBack;
    if (Back ? SearchPos < 0 : Typed.empty() || (Typed == " " && SearchPos < 0)) return false;
    const std::string Prefix = SearchPrefix();
    const std::string Current = SearchText(Focused);
    // With no search, SearchPos -1 wraps round to a length of 0. The minimum keeps the length
    // inside a focused text that is shorter than the match.
    const size_t Matched = std::min(size_t(SearchPos) + 1, Current.size());
    if (Back) {
        // Taking back the only typed character ends the search, the prefix with it.
        const size_t Left = PrevGrapheme(Current, Matched);
        SearchPos = Left > Prefix.size() ? int(Left) - 1 : -1;
        DrawView();
        return true;
    }
    std::string Start = SearchPos >= 0 ? Current.substr(0, Matched) : Prefix;
    // Looking from the end of Start finds the next dot: in "list.box.h", "li" grows to "list.",
    // and a second "." gives "list.box.". With no dot left, "." is appended like any other
    // character.
    const size_t Dot = Typed == "." ? Current.find('.', Start.size()) : std::string::npos;
    std::string Text = Dot != std::string::npos ? Current.substr(0, Dot + 1) : Start.append(Typed);
    return Lookup(std::move(Text)) || IsLetter(Typed);
}

bool TSortedListBox::Lookup(std::string Text) {
    const std::string Typed = Text;
    const int Index = SearchIndex(std::move(Text));
    // An Index equal to Range, one past the last item, is turned away before SearchText can ask
    // List for it.
    if (Index < 0 || Index >= Range || !StartsWithNoCase(SearchText(Index), Typed)) return false;
    // Set before the focus moves, since FocusItem draws and Draw places the cursor by SearchPos.
    SearchPos = int(Typed.size()) - 1;
    if (Index == Focused) {
        DrawView();
    } else {
        FocusItem(Index);
    }
    return true;
}

}  // namespace tui
