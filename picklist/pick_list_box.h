// TPickListBox, a sorted list box of pick items with check marks, and its data record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <picklist/framework/dialogs/list_box.h>
#include <picklist/picklist/filter_run.h>
#include <picklist/picklist/item_filter.h>
#include <picklist/picklist/pick_item.h>
#include <picklist/platform/export.h>

namespace tui {

// Makes a new, filled TPickCollection; the caller takes it over.
using TListBuilder = PCollection (*)();

#pragma pack(push, 1)
struct TUI_API TPickListRec {
    // A TPickCollection. SetData takes it over (null: Builder makes one, stored back here);
    // GetData lends the one shown, which stays owned by the list box.
    PCollection List;
    int32_t Selection;     // SetData: the index to focus; GetData: the focused index
    uint8_t MultiSelect;   // non-zero: check marks can be set
    TListBuilder Builder;  // called by SetData when List is null; GetData leaves it alone
};
#pragma pack(pop)
// 21 bytes with 8-byte pointers.
static_assert(sizeof(TPickListRec) == 2 * sizeof(void*) + 5, "TPickListRec must stay packed");

// Shows the items of a TPickCollection; a marked item shows the check mark (√, code 251) in
// place of its first character and is drawn in the selected colour wherever the focus is.
// In multi-select mode Space toggles the focused item and moves down, Ctrl+Space marks all,
// Shift+Space and Alt+Space clear all, and a double click toggles the item; none of them
// broadcasts cmListItemSelected. In single-select mode Space selects (broadcasts
// cmListItemSelected) in every state, during a type-ahead search too. While there is no
// collection, or no item shown, every event is left untouched.
//
// A filter (SetFilter) narrows the list to the items whose Text, after the blanks that begin
// every item's (SearchPrefix, taken when a list is shown), it keeps, in the list's order:
// Range, Focused and the Item of GetText and IsSelected then count the items shown, there is
// no type-ahead search, and the characters that the filter matched are drawn in the match
// colour's foreground over the row's background. Marks stay on the items that the filter hides.
// Palette: that of TListViewer, then 5 match (dialog entry 33).
class TUI_API TPickListBox : public TSortedListBox {
public:
    // ANotifyFocus: every change of the focused item is broadcast to the owner as
    // cmItemFocused (InfoPtr the item). AScrollBar is not owned.
    TPickListBox(const TRect& Bounds, uint16_t ANumCols, bool ANotifyFocus, PScrollBar AScrollBar);

    // sizeof(TPickListRec).
    size_t DataSize() override;
    TPalette GetPalette() const override;
    // Rec is a TPickListRec: fills List, Selection (the index in List; -1 while the filter
    // shows no item) and MultiSelect.
    void GetData(void* Rec) override;
    void HandleEvent(TEvent& Event) override;
    // Rec is a TPickListRec. Takes MultiSelect; builds a collection when List is null (a
    // null Builder counts as one that returned null). With a collection: sets its Duplicates,
    // shows it (destroying the one shown before), narrowed by the filter, and focuses the
    // item Selection, clamped into the items (or the first shown one after it). Without one
    // the collection shown so far stays.
    void SetData(void* Rec) override;
    // The whole Text of the item, MaxLen ignored. A marked item's first character (with any
    // invisible ones before it) is replaced by √ and blanks up to its width, so that the text
    // keeps its columns.
    std::string GetText(int Item, int MaxLen) override;
    // The collection's EmptyNote when it has one, else the list viewer's text.
    std::string EmptyText() override;
    // The collection's EndNote.
    std::string EndText() override;
    // The focused item, and every marked one.
    bool IsSelected(int Item) override;
    // Upper-cases S (a..z) in place and returns the address of this list box's key slot, a
    // PString pointing at a copy of S (its first MaxStrLen bytes; null for an empty S); valid
    // until its next GetKey.
    void* GetKey(std::string& S) override;
    // The blanks that begin every item's Text (each of the demonstration's texts begins with
    // one), so that a typed letter is looked for after them: the collection's SharedBlanks,
    // known once for each state of its items, so that a letter costs a search, not a pass.
    std::string SearchPrefix() override;
    // Recolours the characters of the item that the filter matched.
    void HighlightText(TDrawBuffer& B, int Item, int X, int Indent, int Width,
                       uint8_t Color) override;
    // Shows AList narrowed by the filter, from its first shown item.
    void NewList(PCollection AList) override;

    // In Bytes order the text shown, so that type-ahead never lands on a marked item; in the
    // other orders the item's Text, marked or not.
    std::string SearchText(int Item) override;
    // As the collection's Order compares: a binary search in Bytes and NoCase order; in
    // Natural order the first item from the top (or, while a search goes on, from the
    // focus) that begins with Text; in Input order the next such item after the focus (from
    // the focus while a search goes on), wrapping. A..Z equal a..z; -1 when none does.
    int SearchIndex(std::string Text) override;

    // Narrows the list to the items that AFilter keeps and redraws. The focus stays on the
    // same item while it is shown, else moves to the first shown item after it (or the last).
    // A list of more than one chunk of TFilterRun is matched on worker threads: the items
    // shown so far stay until PollFilter takes the first results.
    void SetFilter(TItemFilter AFilter);
    // Changes the list: Change gets the list index of the focused item (-1: none) and returns
    // its index after the change (-1: gone). The items are then narrowed by the filter anew,
    // the marks counted, the focus kept on the same item. The matching under way, which reads
    // the list, ends first. With AddedMarks the change only added items, that many of them
    // marked, and the marks are not counted again.
    void ChangeList(const std::function<int(int Focused)>& Change,
                    std::optional<int32_t> AddedMarks = std::nullopt);
    // Whether a filter's matching is still under way.
    bool FilterPending() const { return Pending; }
    // Shows the results of the matching that have come, and redraws when there were any;
    // returns FilterPending().
    bool PollFilter();
    // Matches a chunk on the calling thread, or waits up to Ms for one.
    void HelpFilter(int Ms);
    const TItemFilter& Filter() const { return ItemFilter; }
    // The index in List of the shown item Item (0 <= Item < Range).
    int ListIndex(int Item) const { return Narrowed ? Shown[size_t(Item)] : Item; }
    // Sets or clears the mark of every item shown and redraws; the focus stays.
    void MarkShown(bool AMarked);
    // Toggles the mark of the focused item (multi-select mode, an item shown) and redraws.
    void ToggleFocused();
    // The marked items of List, shown or not.
    int32_t MarkedCount() const { return Marked; }

    bool MultiSelect = false;  // set only by SetData
    bool NotifyFocus;          // fixed by the constructor
    int32_t LastFocused = 0;   // the focused index last reported by cmItemFocused

private:
    // The shown item Item.
    PPickItem ItemAt(int Item) const { return static_cast<PPickItem>(List->At(ListIndex(Item))); }
    // Shows the items that the filter keeps (of Within, when given: ascending list indices)
    // and focuses the shown item of list index Index, or the first after it; redraws.
    void Narrow(int Index, std::optional<std::vector<int32_t>> Within = std::nullopt);
    // Focuses the shown item that is List's item Index, or the first after it (or the last).
    void FocusListItem(int Index);
    void SetMark(PPickItem P, bool AMarked);
    // The list index of the focused item, or that of the item to focus while matching goes on
    // or the filter shows none.
    int FocusedListIndex() const;
    // Counts the marked items and the blanks that begin every Text.
    void SurveyList();
    // Narrow's matching on the worker pool, toward focusing Index.
    void StartRun(int Index, std::optional<std::vector<int32_t>> Within);
    TTextOrder Order() const;
    // The first item from From on, wrapping, that begins with Text; -1 when none does.
    int FindForward(std::string_view Text, int From) const;
    // Multi-select handling of one event on a non-empty collection.
    void HandleMultiSelect(TEvent& Event);
    // Space in multi-select mode; P is the item focused when the key came.
    void HandleSpace(TEvent& Event, PPickItem P);
    // Sets or clears every item's mark and redraws; the focus stays.
    void MarkAll(bool AMarked);
    // Broadcasts cmItemFocused when the focus moved since the last report and an item is
    // focused.
    void ReportFocus();

    TItemFilter ItemFilter;
    bool Narrowed = false;              // Shown is in force: the filter does not keep every item
    std::vector<int32_t> Shown;         // ascending indices in List of the items the filter keeps
    int32_t Marked = 0;                 // the items of List with their mark set
    size_t FilterSkip = 0;              // the bytes of SearchPrefix, which the filter does not see
    int32_t HiddenFocus = 0;            // the list index focused before the filter showed no item
    std::unique_ptr<TWorkerPool> Pool;  // made for the first list of more than a chunk
    std::unique_ptr<TFilterRun> Run;    // before Pool goes
    bool Pending = false;               // Run's results are still to come
    bool Fresh = false;                 // Run's first results replace the items shown (and Shown)
    int32_t Anchor = 0;                 // the list index to focus while Run's results come
    PString KeySlot = nullptr;          // what GetKey returns the address of
};
using PPickListBox = TPickListBox*;

}  // namespace tui
