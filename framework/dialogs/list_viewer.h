// TListViewer: Range items in NumCols columns with a focused item, linked to scroll bars.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <picklist/framework/views/draw_buffer.h>
#include <picklist/framework/views/scroll_bar.h>
#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// Items flow down the first column, then the next. Each column is Size.X / NumCols + 1 cells
// wide: its text starts one cell in and its last cell holds the divider, so the last column
// is cut by the right edge and its divider never shows.
// Palette: 1 normal, 2 focused, 3 selected, 4 divider.
class TUI_API TListViewer : public TView {
public:
    // The scroll bars are not owned; either may be null. The vertical bar's value follows
    // Focused, the horizontal bar's value is the number of text characters scrolled off.
    TListViewer(const TRect& Bounds, int ANumCols, PScrollBar AHScrollBar, PScrollBar AVScrollBar);

    // Asks GetText only for the items on screen.
    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& Event) override;
    void SetState(uint16_t AState, bool Enable) override;
    void ChangeBounds(const TRect& Bounds) override;

    // The text of item Item (0 <= Item < Range); the column shows its first MaxLen columns.
    virtual std::string GetText(int Item, int MaxLen);
    // What the first row shows, across the columns, while Range is 0: "<empty>".
    virtual std::string EmptyText();
    // What the cell after the last item shows, when it is on screen, from there to the right
    // edge (the cells to its right hold no items either); focusing the last item scrolls it
    // into view. Nothing here.
    virtual std::string EndText();
    // Items for which this holds are drawn in the selected colour; by default the focused one.
    virtual bool IsSelected(int Item);
    // Makes Item (0 <= Item < Range) the focused item: scrolls it into view, sets the
    // vertical bar's value and redraws.
    virtual void FocusItem(int Item);
    // Broadcasts cmListItemSelected (InfoPtr this) to the owner.
    virtual void SelectItem(int Item);
    // Called by Draw once B holds the text of item Item from column X, Width columns of it
    // from its column Indent on, in Color; a list may recolour parts of it. Does nothing here.
    virtual void HighlightText(TDrawBuffer& B, int Item, int X, int Indent, int Width,
                               uint8_t Color);

    // Focuses Item clamped into 0 .. Range - 1 when that differs from Focused; nothing while
    // Range is 0.
    void FocusItemNum(int64_t Item);
    // Takes a new item count: Focused is kept when still an item, else moves to the last one;
    // the vertical bar gets the range 0 .. Range - 1. Does not redraw.
    void SetRange(int ARange);

    int NumCols;      // >= 1
    int TopItem = 0;  // the item at the top of the first column
    int Focused = 0;  // 0 <= Focused < Range, or 0 while Range is 0
    int Range = 0;    // >= 0
    PScrollBar HScrollBar;
    PScrollBar VScrollBar;

private:
    int ColWidth() const { return Size.X / NumCols + 1; }
    int Rows() const { return std::max(Size.Y, 1); }
    int PageSize() const { return Rows() * NumCols; }
    // The TopItem that shows Item first: in the first row, or at the top of the first column.
    int TopFor(int Item) const { return NumCols == 1 ? Item : Item - Item % Rows(); }
    // The item whose cell holds the point (view coordinates inside the view); may be >= Range.
    int64_t ItemAt(TPoint Local) const;
    // The item that key KeyCode moves the focus to (unclamped); none for other keys.
    std::optional<int64_t> KeyTarget(uint16_t KeyCode) const;
    void HandleKey(TEvent& Event);
    void HandleBroadcast(const TEvent& Event);
    // Follows the mouse until the button is released, scrolling (on auto-repeat) while it is
    // beyond an edge.
    void TrackMouse(TEvent& Event);
    void UpdateScrollBarSteps();
};
using PListViewer = TListViewer*;

}  // namespace tui
