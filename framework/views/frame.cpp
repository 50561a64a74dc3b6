// TFrame: drawing the window border and title, the close icon and dragging by the top line.
#include <algorithm>
#include <string>

#include <picklist/framework/views/frame.h>
#include <picklist/framework/views/window.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

// Paints a window's border and title, and turns mouse presses on the top row into closing or
// dragging that window. Draw composes the top, middle and bottom rows in one buffer, writing it
// out before reusing it. The owner is looked up as a TWindow; with any other owner the border is
// still drawn, but there is no title, icon or dragging. CloseIconShown serves both drawing and
// mouse handling, so a press counts as one on the icon only while the icon is due to show.
constexpr char FramePalette[] = "\x01\x02\x03";

struct TLineSet {
    char TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical;
};
constexpr TLineSet SingleLines{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr TLineSet DoubleLines{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

constexpr char CloseIcon[] = "[~■~]";
constexpr int CloseIconX = 2;
constexpr int CloseIconWidth = 3;

bool OnCloseIcon(TPoint Local) {
    return Local.Y == 0 && Local.X >= CloseIconX && Local.X < CloseIconX + CloseIconWidth;
}

// One row of the frame: Left, Fill in between, Right.
void FrameRow(TDrawBuffer& B, int Width, char Left, char Fill, char Right, uint8_t Color) {
    // The fill covers the whole row first, so the two ends must be put afterwards.
    B.MoveChar(0, Fill, Color, Width);
    B.PutChar(0, Left);
    B.PutChar(Width - 1, Right);
}

// " Title " centred in the top row, cut to fit, and right of the close icon's columns when
// the window may close.
void PutTitle(TDrawBuffer& B, int Width, const TWindow& Window, uint8_t Color) {
    // The test uses the flag and not CloseIconShown, so the title keeps its place when the window
    // turns passive and the icon goes.
    int Margin = (Window.Flags & wfClose) ? CloseIconX + CloseIconWidth : 1;
    // Takes off the right corner, the margin and the two blanks around the title: a closable
    // window 40 wide has 40 - 1 - 5 - 2 = 32 columns.
    int Room = Width - 1 - Margin - 2;
    int TitleWidth = 0;
    const size_t Fit = FitWidth(Window.Title, Room, &TitleWidth);
    // With no text to show, the line stays unbroken instead of getting two blanks.
    if (Fit == 0) return;
    std::string Text(1, ' ');
    Text.append(Window.Title, 0, Fit).push_back(' ');
    // At width 40 a 10-column title starts at (40 - 10 - 2) / 2 = 14; a 30-column one would start
    // at 4, so the margin of 5 wins.
    B.MoveStr(std::max((Width - TitleWidth - 2) / 2, Margin), Text, Color);
}

}  // namespace

TFrame::TFrame(const TRect& Bounds) : TView(Bounds) {
    // Both far edges follow the owner's size, so the frame goes on covering a resized window.
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TFrame::Draw() {
    bool Active = State & sfActive;
    const TLineSet& L = Active ? DoubleLines : SingleLines;
    uint8_t Color = MapColor(Active ? 2 : 1);
    int W = Size.X;
    TDrawBuffer B;
    FrameRow(B, W, L.TopLeft, L.Horizontal, L.TopRight, Color);
    if (const auto* Window = dynamic_cast<const TWindow*>(Owner)) PutTitle(B, W, *Window, Color);
    if (CloseIconShown()) B.MoveCStr(CloseIconX, CloseIcon, uint16_t(MapColor(3) << 8 | Color));
    WriteLine(0, 0, W, 1, B);
    // In a single row the bottom line would overwrite the top one.
    if (Size.Y < 2) return;
    FrameRow(B, W, L.Vertical, ' ', L.Vertical, Color);
    WriteLine(0, 1, W, Size.Y - 2, B);
    FrameRow(B, W, L.BottomLeft, L.Horizontal, L.BottomRight, Color);
    WriteLine(0, Size.Y - 1, W, 1, B);
}

TPalette TFrame::GetPalette() const {
    return TPalette(FramePalette, sizeof(FramePalette) - 1);
}

void TFrame::HandleEvent(TEvent& Event) {
    TView::HandleEvent(Event);
    if (Event.What != evMouseDown) return;
    TPoint Local = MakeLocal(Event.Where);
    // A press below the top row is left uncleared.
    if (Local.Y != 0) return;
    auto* Window = dynamic_cast<PWindow>(Owner);
    if (Window && CloseIconShown() && OnCloseIcon(Local)) {
        TrackCloseIcon(Event);
    } else if (Window && Window->Owner && (Window->Flags & wfMove) &&
               (Event.Buttons & mbLeftButton)) {
        // Moving never resizes: the size limits are the window's own size.
        Window->DragView(Event, Window->DragMode | dmDragMove, Window->Owner->GetExtent(),
                         Window->Size, Window->Size);
    }
    ClearEvent(Event);
}

void TFrame::SetState(uint16_t AState, bool Enable) {
    TView::SetState(AState, Enable);
    if (AState & sfActive) DrawView();
}

bool TFrame::CloseIconShown() const {
    const auto* Window = dynamic_cast<const TWindow*>(Owner);
    // The strict comparison asks for at least 6 columns: the icon takes 2 to 4, which leaves
    // column 5 for the right corner.
    return Window && (State & sfActive) && (Window->Flags & wfClose) &&
           Size.X > CloseIconX + CloseIconWidth;
}

void TFrame::TrackCloseIcon(TEvent& Event) {
    // The loop body is empty because only the last position matters: sliding off the icon before
    // release cancels the close.
    while (MouseEvent(Event, evMouseMove)) {
    }
    // The command is queued, not carried out here, so this handler can finish with the window
    // still in place.
    if (OnCloseIcon(MakeLocal(Event.Where))) PutEvent(TEvent::Message(evCommand, cmClose, Owner));
}

}  // namespace tui
