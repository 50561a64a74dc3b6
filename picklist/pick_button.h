// TPickButton: the small button beside an input line that opens a pick dialog for it; the
// sizing and placement of that dialog.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <picklist/framework/dialogs/input_line.h>
#include <picklist/framework/views/view.h>
#include <picklist/picklist/pick_item.h>
#include <picklist/picklist/pick_list_box.h>
#include <picklist/platform/export.h>

namespace tui {

// The layout of a pick dialog.
struct TUI_API TPickGrid {
    int Cols;    // list columns
    int Height;  // the dialog's, frame included
    int Width;
    friend bool operator==(const TPickGrid&, const TPickGrid&) = default;
    friend std::ostream& operator<<(std::ostream& Os, const TPickGrid& G) {
        return Os << "{Cols " << G.Cols << ", Height " << G.Height << ", Width " << G.Width << '}';
    }
};

// The grid for Count items whose longest Text is LongestText (0 .. 255) characters: columns
// LongestText + 3 wide, four of them for short texts down to one for long ones, fewer columns
// and then fewer rows (down to 2 columns and 8 rows) while the grid holds more than Count.
TUI_API TPickGrid PickGrid(int Count, int LongestText);

// The bounds of a dialog of Size for an input line whose top-left corner is at screen point
// At, on a screen of ScreenSize with a desktop of DeskSize whose coordinates are taken to be
// screen coordinates: at At when it ends at least 3 rows above the screen's bottom and 3
// columns before its right edge, else centred on that axis (within all rows but 3, all
// columns but 4). A dialog that would then leave the desktop is capped to its size and
// centred on it.
TUI_API TRect PlacePickDialog(TPoint At, TPoint Size, TPoint ScreenSize, TPoint DeskSize);

// Makes the list of a pick button each time it opens; may capture what it lists. Null (or a
// null result): nothing to pick.
using TPickBuilder = std::function<std::unique_ptr<TPickCollection>()>;
template <class T>
concept PickListBuilder = std::is_invocable_r_v<std::unique_ptr<TPickCollection>, T&>;

// Activated by a click with any mouse button, or by Up while Link is its owner's selected
// view (seen in the post-process phase, after the input line left it): calls Build, when
// set, else Source.Builder for a fresh collection, runs a TPickDialog with it on the desktop just
// below Link (wide enough for the EmptyNote of an empty TPickCollection, and for the EndNote of
// another), and on a choice keeps a deep copy of the chosen item and writes its Value, cut to
// Link's MaxLen bytes between characters, into Link with all of it selected. An activation always
// clears the event, also when there is no Builder, the Builder returns null, the list is empty or
// the dialog is cancelled.
//
// Palette: 1 arrow and sides (dialog entry 22, history arrow), 2 highlight (entry 23, history
// sides).
class TUI_API TPickButton : public TView {
public:
    // ASource is copied; only its Builder and Selection are used. ATitle is cut to 80 columns
    // (between characters). ALink (not owned) is a view of the same dialog.
    TPickButton(const TRect& Bounds, const TPickListRec& ASource, std::string_view ATitle,
                PInputLine ALink);
    // The same with a builder that may capture (a TPickBuilder, or any callable that returns
    // what converts to its result); Source is all zeros.
    template <PickListBuilder TBuild>
    TPickButton(const TRect& Bounds, TBuild ABuild, std::string_view ATitle, PInputLine ALink)
        : TPickButton(Bounds, TPickListRec{}, ATitle, ALink) {
        Build = std::move(ABuild);
    }
    // Releases the copy of the chosen item.
    ~TPickButton() override;

    // The three cells 221, 24, 222 (half block, up arrow, half block); blanks beyond.
    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& Event) override;

    // Copies Item's fields into Picked (zeros before any choice). The strings and the payload
    // stay the button's: valid until the next choice or the button's end; the caller must not
    // release them.
    virtual void GetPicked(TPickItem& Picked);
    // The Value of the item chosen last (empty when it has none); nothing before any choice.
    std::optional<std::string> PickedValue() const;

    PInputLine Link;
    std::string Title;
    TPickListRec Source;
    TPickBuilder Build;  // used in place of Source.Builder when set
    PPickItem Item;      // owned with its strings and payload; never null, zeros before a choice

private:
    bool Activates(const TEvent& Event) const;
    // A fresh list from Build or Source.Builder; null when there is none.
    std::unique_ptr<TCollection> MakeList() const;
    // One activation: build the list, run the dialog, take the choice.
    void Pick();
    // Copies the item at Rec.Selection (when there is one) and writes its Value into Link.
    void TakeChoice(const TPickListRec& Rec);
};
using PPickButton = TPickButton*;

}  // namespace tui
