// TPickDialog: a modal dialog around a pick list box, with headers, a footer and buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/picklist/filter_line.h>
#include <picklist/picklist/pick_list_box.h>
#include <picklist/platform/export.h>

namespace tui {

// The bits of a pick dialog's AButtons.
enum : uint16_t {
    pbDelete = 0x01,  // the Delete button is made whatever AButtons holds, but for:
    pbAdd = 0x02,
    pbRestore = 0x04,
    pbNoDelete = 0x8000,  // no Delete button
};

// Subviews from back to front: the frame, one header text per column and the header
// separator (when AHeader is not empty), "~S~elect" (default, cmSelectItem), the edit
// buttons "~D~elete" (cmDeleteItem, always unless pbNoDelete), "~A~dd" (cmAddItem, pbAdd)
// and "~R~estore" (cmRestoreItems, pbRestore), "Cancel", the footer separator and footer
// text (when AFooter is not empty), the scroll bar on the frame (vertical for one column,
// else horizontal) and the list box in front of all of them, holding the focus.
//
// A non-zero AButtons (pbNoDelete alone too) keeps the three interior rows above the bottom
// edge for the buttons; with AButtons 0 the list box reaches the bottom row of the interior
// and covers the buttons, which still answer Enter and their Alt shortcuts.
//
// With a filter line (TPickFilterOptions::Filter) the interior's first row holds it and the
// rest moves one row down: what is typed narrows the list (see TItemFilter), and its end shows
// "shown/total", in multi-select mode with " · n marked". While filtering, a key that types
// text (Space too) goes to the filter and Backspace takes its last character off; Tab toggles
// the focused item's mark and moves down, Shift+Tab toggles it and moves up; Ctrl+Space marks
// and Alt+Space clears the shown items only; Esc clears a filter that is not empty and cancels
// otherwise; the movement keys work in the list, and Enter, with no item shown and none marked,
// takes nothing and leaves the dialog open.
//
// The data record is the list box's TPickListRec; every other subview has an empty one.
// Palette: that of TDialog.
struct TPickFilterOptions {
    bool Filter = false;  // a filter line above the list
    bool Fuzzy = false;   // its words match their characters in order
};

class TUI_API TPickDialog : public TDialog {
public:
    // The three strings are cut to 80 columns, between characters; ANumCols 0 counts as 1.
    TPickDialog(const TRect& Bounds, std::string_view ATitle, std::string_view AFooter,
                std::string_view AHeader, uint16_t ANumCols, uint16_t AButtons,
                const TPickFilterOptions& AFilter = {});

    // After the dialog's own handling: AcceptSelection on cmSelectItem, a cmDefault
    // broadcast, cmListItemSelected in single-select mode, or a right-button-alone click that
    // no subview consumed in multi-select mode; otherwise EditCommand on cmDeleteItem,
    // cmAddItem and cmRestoreItems. Clears nothing itself.
    void HandleEvent(TEvent& Event) override;
    // The dialog's SetData, then the counter anew.
    void SetData(void* Rec) override;

    // Receives the edit commands, not cleared. Does nothing here.
    virtual void EditCommand(TEvent& Event);
    // Puts cmOK (InfoPtr null) as the pending event, which ends the modal run.
    virtual void AcceptSelection();

    // Shows AList (SetData with it; null keeps the list shown), focusing Focus; AMultiSelect
    // turns the check marks on.
    void SetList(std::unique_ptr<TPickCollection> AList, int Focus = 0, bool AMultiSelect = false);
    // The Value of the focused item (empty when it has none); nothing without items, or
    // while a filter shows none.
    std::optional<std::string> FocusedValue() const;
    // The Values of the marked items, in the list's order.
    std::vector<std::string> MarkedValues() const;
    // Runs the dialog (RunModal); after any end but cmCancel FocusedValue, else nothing.
    std::optional<std::string> RunForValue();
    // Runs the dialog (RunModal); after any end but cmCancel MarkedValues, else none.
    std::vector<std::string> RunForMarked();

    // Lays the dialog out anew in Bounds, as the constructor does with these texts, columns and
    // buttons, and redraws it. The frame, the filter line and the list box stay, the list box
    // with its list, focus, marks and filter, scrolled so that the focused item shows; the
    // other subviews are made anew, and a button that had the focus gives it to its new self.
    void Rebuild(const TRect& Bounds, std::string_view AFooter, std::string_view AHeader,
                 uint16_t ANumCols, uint16_t AButtons);

    // Sets the filter and narrows the list; nothing without a filter line.
    void SetFilterText(std::string_view Text);
    // The counter of the filter line, made anew from the list box.
    void UpdateStatus();

    PPickListBox ListBox = nullptr;    // a subview, owned as such
    PFilterLine FilterLine = nullptr;  // a subview when filtering, else null

private:
    bool AcceptsSelection(const TEvent& Event) const;
    // One key while filtering; true when it was the filter's.
    bool FilterKey(const TEvent& Event);
    // Narrows the list by the filter line's text and waits for the matching to end, showing
    // what has come about every PartialFrameMs, unless input comes first.
    void ApplyFilter();
    // Every subview after the frame and the filter line, for the dialog's size; the list box
    // is made when there is none.
    void LayOut(std::string_view AFooter, std::string_view AHeader, uint16_t ANumCols,
                uint16_t AButtons);
    // The list box in Bounds with NumCols columns and Bar.
    void FitListBox(const TRect& Bounds, uint16_t NumCols, PScrollBar Bar);
    // The header texts and their separator, from row Y.
    void InsertHeader(std::string_view AHeader, uint16_t NumCols, int Y);
    // Select, the edit buttons of AButtons and Cancel, on the two rows above the bottom edge.
    void InsertButtons(uint16_t AButtons);
    // The footer separator and text on the rows just below ListBounds, which shrinks by one.
    void InsertFooter(std::string_view AFooter, TRect& ListBounds);
    // A static text of Width - 1 double lines (character 205) on row Y.
    void InsertSeparator(int Y);

    bool Fuzzy = false;
};
using PPickDialog = TPickDialog*;

}  // namespace tui
