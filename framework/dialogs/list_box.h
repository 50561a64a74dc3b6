// TListBox, a list viewer over a collection of PStrings, and TSortedListBox with type-ahead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <picklist/framework/dialogs/list_viewer.h>
#include <picklist/framework/objects/collection.h>
#include <picklist/framework/objects/strings.h>
#include <picklist/platform/export.h>

namespace tui {

// The data record of a list box.
#pragma pack(push, 1)
struct TUI_API TListBoxRec {
    PCollection List;   // the collection shown; SetData hands it over, GetData lends it
    int32_t Selection;  // the focused index
};
#pragma pack(pop)

// Palette: that of TListViewer.
class TUI_API TListBox : public TListViewer {
public:
    // AScrollBar becomes the vertical scroll bar whatever its orientation.
    TListBox(const TRect& Bounds, int ANumCols, PScrollBar AScrollBar);
    // Destroys List.
    ~TListBox() override;

    size_t DataSize() override;
    // Rec is a TListBoxRec: List stays owned by the list box.
    void GetData(void* Rec) override;
    // Rec is a TListBoxRec: NewList(Rec.List), then Selection is focused.
    void SetData(void* Rec) override;
    // The item, a PString, cut to its first MaxLen columns (between characters).
    std::string GetText(int Item, int MaxLen) override;

    // Takes over AList (null: no collection) and shows it from item 0; the collection shown
    // before is destroyed unless it is AList.
    virtual void NewList(PCollection AList);

    PCollection List = nullptr;  // owned
};
using PListBox = TListBox*;

// A list box over a sorted collection with type-ahead: a typed character of any script extends
// the search text (the focused item's first SearchPos + 1 bytes, or SearchPrefix when no search
// is going on) by its text, GetKey makes it a key for List's Search, and the item found is
// focused when its text begins with the search text (bytes compared as they are, but a..z
// equal to A..Z). Backspace takes the last character off the search text; "." extends it to
// the focused item's next "."; Space extends it only while a search is going on. A letter a..z
// or A..Z is always consumed, any other character only when it matched. Any other change of
// focus and NewList end the search.
class TUI_API TSortedListBox : public TListBox {
public:
    TSortedListBox(const TRect& Bounds, int ANumCols, PScrollBar AScrollBar);

    // Puts the cursor after the matched characters.
    void Draw() override;
    void HandleEvent(TEvent& Event) override;
    void NewList(PCollection AList) override;

    // The key to hand to List's Search for the search text S (which it may change). By
    // default KeyOf(S) (null for an empty S): the key of a sorted collection whose items are
    // PStrings that are their own keys.
    virtual void* GetKey(std::string& S);
    // The start that every item's text shares and a new search takes as matched before the
    // typed character; empty by default.
    virtual std::string SearchPrefix();
    // The text of Item that the search matches and extends; by default GetText's whole text.
    virtual std::string SearchText(int Item);
    // The item to focus for the search text Text, which it must then begin with: by default
    // the index that List's Search gives for GetKey(Text). SearchPos still holds the state
    // before the key (-1: a new search).
    virtual int SearchIndex(std::string Text);

    int SearchPos = -1;  // index of the last matched byte of the focused text; -1: none

protected:
    // A PString copy of the first MaxStrLen bytes of S in this list box's own key block,
    // valid until its next KeyOf.
    PString KeyOf(std::string_view S);

private:
    // One type-ahead step for a key; true when the key is consumed.
    bool TypeAhead(const TEvent& Event);
    // Looks up Text and focuses the item found when it begins with Text; true when it did.
    bool Lookup(std::string Text);

    char SearchKey[1 + MaxStrLen] = {};  // the key block of KeyOf: a length byte, the text
};
using PSortedListBox = TSortedListBox*;

}  // namespace tui
