// TListViewer: column layout, drawing of the visible items, keys, mouse and scroll bars.
#include <optional>
#include <string_view>

#include <picklist/framework/dialogs/list_viewer.h>
#include <picklist/framework/views/group.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

constexpr char ListViewerPalette[] = "\x1A\x1B\x1C\x1D";
constexpr char DividerChar = '\xB3';
constexpr std::string_view NoItemsText = "<empty>";

// Text from its column Indent on, in Width columns from X; a wide character cut by either edge
// shows as a blank.
void PutColumnText(TDrawBuffer& B, int X, std::string_view Text, int Indent, int Width,
                   uint8_t Color) {
    int Skipped = 0;
    Text.remove_prefix(SkipWidth(Text, Indent, &Skipped));
    // If a wide character covers columns 2 and 3 and Indent is 3, Skipped is 4 and Cut is 1: one
    // blank stands for its right half.
    const int Cut = std::clamp(Skipped - Indent, 0, Width);  // the right half of a cut one
    B.MoveChar(X, ' ', Color, Cut);
    B.MoveStr(X + Cut, Text, Color, Width - Cut);
}

}  // namespace

TListViewer::TListViewer(const TRect& Bounds, int ANumCols, PScrollBar AHScrollBar,
                         PScrollBar AVScrollBar)
    : TView(Bounds),
      NumCols(std::max(ANumCols, 1)),
      HScrollBar(AHScrollBar),
      VScrollBar(AVScrollBar) {
    Options |= ofFirstClick | ofSelectable;
    // The wheel is not part of evMouse and has to be asked for; broadcasts bring the scroll bars'
    // messages to HandleBroadcast.
    EventMask |= evBroadcast | evMouseWheel;
    ShowCursor();
    UpdateScrollBarSteps();
}

void TListViewer::Draw() {
    const uint8_t Normal = MapColor(1);
    const uint8_t FocusedColor = MapColor(2);
    const uint8_t Selected = MapColor(3);
    const uint8_t Divider = MapColor(4);
    const bool ShowFocus = GetState(sfSelected | sfActive);
    const int Width = ColWidth();
    // Two cells of each column hold no text: the blank at its left and the divider at its right.
    const int TextWidth = std::max(Width - 2, 0);
    const int Indent = HScrollBar ? std::max(HScrollBar->Value, 0) : 0;
    // The cursor position while no focused item is drawn; the loop below overrides it when it
    // reaches that item.
    SetCursor(1, 0);
    // The cell after the last item, when it is on screen and has a text.
    const int64_t AfterLast = int64_t(Range) - TopItem;
    const std::string End = Range > 0 && AfterLast < int64_t(PageSize()) ? EndText() : "";
    // With 10 rows, Width 20, TopItem 0 and 23 items, the cell after the last is in column 2, row
    // 3: EndX is 41 and EndY is 3.
    const int EndX = End.empty() ? 0 : int(AfterLast / Rows()) * Width + 1;
    // Row -1 never equals Y, so without an end text nothing is drawn.
    const int EndY = End.empty() ? -1 : int(AfterLast % Rows());
    TDrawBuffer B;
    for (int Y = 0; Y < Size.Y; ++Y) {
        B.MoveChar(0, ' ', Normal, Size.X);
        // Rounding the width up can fill the view before NumCols is reached: 4 columns in 4 cells
        // are 2 wide, so just two of them start inside.
        for (int Col = 0; Col < NumCols && Col * Width < Size.X; ++Col) {
            const int X = Col * Width;
            // Computed in 64 bits, so that a TopItem near the int limit cannot overflow. With 10
            // rows and TopItem 5, column 1, row 2 holds item 17.
            const int64_t Item = int64_t(TopItem) + int64_t(Col) * Rows() + Y;
            if (Item < Range) {
                // The focused colour wins over the selected one. When the focus is not shown, the
                // focused item still gets the selected colour through the default IsSelected.
                uint8_t Color = (Item == Focused && ShowFocus) ? FocusedColor
                                : IsSelected(int(Item))        ? Selected
                                                               : Normal;
                if (Color != Normal) B.MoveChar(X, ' ', Color, Width - 1);
                // GetText has to supply the scrolled-off columns too, because PutColumnText drops
                // the first Indent of them.
                PutColumnText(B, X + 1, GetText(int(Item), Indent + TextWidth), Indent, TextWidth,
                              Color);
                HighlightText(B, int(Item), X + 1, Indent, TextWidth, Color);
                if (Item == Focused) SetCursor(X + 1, Y);
            }
            B.MoveChar(X + Width - 1, DividerChar, Divider, 1);
        }
        if (Range == 0 && Y == 0) B.MoveStr(1, EmptyText(), Normal, std::max(Size.X - 2, 0));
        // Drawn after all the columns, so that the end text covers the dividers to its right.
        if (Y == EndY && EndX < Size.X)
            B.MoveStr(EndX, End, Normal, std::max(Size.X - EndX - 1, 0));
        WriteLine(0, Y, Size.X, 1, B);
    }
}

TPalette TListViewer::GetPalette() const {
    // The size leaves out the literal's terminating null, which is not a palette entry.
    return TPalette(ListViewerPalette, sizeof(ListViewerPalette) - 1);
}

void TListViewer::HandleEvent(TEvent& Event) {
    TView::HandleEvent(Event);
    switch (Event.What) {
        case evMouseDown: {
            // Copied first because TrackMouse overwrites Event while it follows the mouse. The
            // item selected is the one focused when tracking ends.
            bool Double = Event.Double;
            if (Range > 0) {
                TrackMouse(Event);
                if (Double) SelectItem(Focused);
            }
            ClearEvent(Event);
            break;
        }
        case evMouseWheel: {
            // With several columns a wheel step moves the focus by a whole column, to the same row
            // of the next or previous one.
            int Step = NumCols > 1 ? Rows() : WheelSteps;
            FocusItemNum(int64_t(Focused) + (Event.Wheel == mwUp ? -Step : Step));
            ClearEvent(Event);
            break;
        }
        case evKeyDown:
            HandleKey(Event);
            break;
        case evBroadcast:
            HandleBroadcast(Event);
            break;
    }
}

void TListViewer::SetState(uint16_t AState, bool Enable) {
    TView::SetState(AState, Enable);
    if (AState & (sfSelected | sfActive | sfFocused)) DrawView();
}

void TListViewer::ChangeBounds(const TRect& Bounds) {
    // The new size has to be in place before the steps are worked out from it.
    TView::ChangeBounds(Bounds);
    UpdateScrollBarSteps();
}

std::string TListViewer::GetText(int /*Item*/, int /*MaxLen*/) {
    return {};
}

std::string TListViewer::EmptyText() {
    return std::string(NoItemsText);
}

std::string TListViewer::EndText() {
    return {};
}

bool TListViewer::IsSelected(int Item) {
    return Item == Focused;
}

void TListViewer::FocusItem(int Item) {
    // Set before the bar's value: if the bar then reports a change, FocusItemNum finds this item
    // already focused and goes no further.
    Focused = Item;
    if (VScrollBar) VScrollBar->SetValue(Item);
    const int Row = Rows();
    // The last item comes into view with the end text after it.
    const int Shown = Item == Range - 1 && !EndText().empty() ? Item + 1 : Item;
    if (Item < TopItem) {
        TopItem = TopFor(Item);
    } else if (int64_t(Shown) >= int64_t(TopItem) + PageSize()) {
        // Scrolls down just far enough. One column of 10 rows showing item 15 gets TopItem 6. Two
        // such columns showing item 25 get 25 - 5 - 10 = 10, so TopItem stays at the top of a
        // column.
        TopItem = NumCols == 1 ? Shown - Row + 1 : Shown - Shown % Row - Row * (NumCols - 1);
    }
    DrawView();
}

void TListViewer::SelectItem(int /*Item*/) {
    Message(Owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::HighlightText(TDrawBuffer& /*B*/, int /*Item*/, int /*X*/, int /*Indent*/,
                                int /*Width*/, uint8_t /*Color*/) {}

void TListViewer::FocusItemNum(int64_t Item) {
    if (Range == 0) return;
    // Callers pass unclamped 64-bit sums; narrowing to int is sound only after the clamp. The
    // check above keeps the upper bound from falling below 0.
    int Target = int(std::clamp<int64_t>(Item, 0, Range - 1));
    if (Target != Focused) FocusItem(Target);
}

void TListViewer::SetRange(int ARange) {
    Range = std::max(ARange, 0);
    Focused = std::clamp(Focused, 0, std::max(Range - 1, 0));
    // TopItem can only move up here. In one column, cutting 100 items to 5 with item 40 focused
    // and TopItem 35 moves both to 4.
    TopItem = std::min(TopItem, TopFor(Focused));
    if (VScrollBar) VScrollBar->SetParams(Focused, 0, std::max(Range - 1, 0), PageSize(), 1);
}

int64_t TListViewer::ItemAt(TPoint Local) const {
    int Col = std::min(Local.X / ColWidth(), NumCols - 1);
    // A point below the last item gives an index beyond the list; FocusItemNum then turns it into
    // the last item.
    return int64_t(TopItem) + int64_t(Col) * Rows() + Local.Y;
}

std::optional<int64_t> TListViewer::KeyTarget(uint16_t KeyCode) const {
    const int64_t F = Focused;
    switch (KeyCode) {
        case kbUp:
            return F - 1;
        case kbDown:
            return F + 1;
        case kbLeft:
            // In a single column, Left and Right have no target, so HandleKey leaves the event
            // uncleared.
            return NumCols > 1 ? std::optional(F - Rows()) : std::nullopt;
        case kbRight:
            return NumCols > 1 ? std::optional(F + Rows()) : std::nullopt;
        case kbPgUp:
            return F - PageSize();
        case kbPgDn:
            return F + PageSize();
        case kbHome:
            return TopItem;
        case kbEnd:
            return int64_t(TopItem) + PageSize() - 1;
        case kbCtrlPgUp:
            return 0;
        case kbCtrlPgDn:
            return Range - 1;
        default:
            return std::nullopt;
    }
}

void TListViewer::HandleKey(TEvent& Event) {
    // An empty list consumes no keys, not even Space.
    if (Range == 0) return;
    if (Event.KeyCode == kbSpace) {
        SelectItem(Focused);
        ClearEvent(Event);
        return;
    }
    std::optional<int64_t> Target = KeyTarget(Event.KeyCode);
    if (!Target) return;
    FocusItemNum(*Target);
    // The key is consumed even when the clamp leaves the focus where it was, as with Up on the
    // first item.
    ClearEvent(Event);
}

void TListViewer::HandleBroadcast(const TEvent& Event) {
    // InfoPtr is tested for null first: a broadcast without a sender would otherwise match a
    // scroll bar that is null.
    bool FromBar = Event.InfoPtr && (Event.InfoPtr == HScrollBar || Event.InfoPtr == VScrollBar);
    if (!FromBar) return;
    if (Event.Command == cmScrollBarClicked) {
        Select();
    } else if (Event.Command == cmScrollBarChanged) {
        if (Event.InfoPtr == VScrollBar) {
            // The vertical bar moves the focus. The horizontal one needs just a redraw, since Draw
            // reads its value as the indent.
            FocusItemNum(VScrollBar->Value);
        } else {
            DrawView();
        }
    }
}

void TListViewer::TrackMouse(TEvent& Event) {
    do {
        TPoint P = MakeLocal(Event.Where);
        int64_t Target = Focused;
        if (GetExtent().Contains(P)) {
            Target = ItemAt(P);
        } else if (Event.What == evMouseAuto) {
            if (NumCols > 1 && (P.X < 0 || P.X >= Size.X)) {
                Target += P.X < 0 ? -Rows() : Rows();
            } else if (P.Y < 0 || P.Y >= Size.Y) {
                Target += P.Y < 0 ? -1 : 1;
            }
        }
        FocusItemNum(Target);
    } while (MouseEvent(Event, evMouseMove | evMouseAuto));
}

void TListViewer::UpdateScrollBarSteps() {
    if (VScrollBar) VScrollBar->SetStep(PageSize(), 1);
    // A page is the text width of one column, at least 1 for very narrow columns.
    if (HScrollBar) HScrollBar->SetStep(std::max(ColWidth() - 2, 1), 1);
}

}  // namespace tui
