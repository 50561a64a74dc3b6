// TInputLine: a one-line text editor with selection and horizontal scrolling.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// The text is UTF-8, edited by user-perceived characters (grapheme clusters): the cursor and
// the selection's ends stand between clusters, and typing inserts a key's text (see TEvent).
// It starts at x 1 and scrolls by display columns; x 0 and the last cell show "◄" / "►" while
// text lies beyond the left / right edge. Insert mode (sfCursorIns, the block cursor) is the
// default; Ins toggles overwrite mode, where a typed character replaces the one at the cursor
// (a combining mark is added to the character before it instead).
// Getting the focus selects the whole text.
//
// MaxLen counts bytes: a typed character that does not fit whole is refused, and a text that
// is too long is cut between characters.
// Data record (DataSize() = MaxLen + 1 bytes): one length byte n (0 <= n <= MaxLen), then
// MaxLen bytes of which the first n are the text; GetData fills the rest with zeros.
//
// Palette: 1 normal text, 2 selected text, 3 scroll arrows.
class TUI_API TInputLine : public TView {
public:
    // The length byte of the data record bounds MaxLen.
    static constexpr int MaxLenLimit = 255;

    // AMaxLen is taken into 0 .. MaxLenLimit.
    TInputLine(const TRect& Bounds, int AMaxLen);

    void Draw() override;
    TPalette GetPalette() const override;
    // Editing and cursor keys (Shift extends the selection), mouse placing, drag selection,
    // a double click selecting all, and the scroll arrows; other keys pass.
    void HandleEvent(TEvent& Event) override;
    void SetState(uint16_t AState, bool Enable) override;
    size_t DataSize() override;
    void GetData(void* Rec) override;
    // Takes at most MaxLen bytes of text and selects them all.
    void SetData(void* Rec) override;

    // Selects the whole text (Enable) or nothing, puts the cursor at the selection's end and
    // redraws. A Data assigned from outside is cut to MaxLen here.
    void SelectAll(bool Enable);

    // Positions are byte offsets into Data, each at the start of a cluster or at the end.
    std::string Data;  // UTF-8, at most MaxLen bytes
    int MaxLen;
    int CurPos = 0;    // 0 .. Data.size(); the cursor stands before this character
    int FirstPos = 0;  // the character shown at x 1
    int SelStart = 0;  // the selection is [SelStart, SelEnd); empty when they are equal
    int SelEnd = 0;

private:
    // The cells the text may take.
    int FieldWidth() const;
    int Length() const { return int(Data.size()); }
    // Data from Pos (taken into the text) on.
    std::string_view TextFrom(int Pos) const;
    // The display columns of Data[From, To) (taken into the text).
    int Columns(int From, int To) const;
    // The start of the cluster after / before the one at Pos (clamped into the text).
    int NextPos(int Pos) const;
    int PrevPos(int Pos) const;
    // The cluster boundary at or before Pos; at or after Pos.
    int Boundary(int Pos) const;
    int BoundaryAfter(int Pos) const;
    // The boundary at column Column of the field: before the cluster that starts there, after
    // a wide one whose right half is there (-1: the start of the cluster left of the field;
    // beyond the text: its end).
    int PosAtColumn(int Column) const;
    // FirstPos for the cursor's position: Current kept where the cursor stays in sight and
    // the field stays filled, else moved just as far as needed.
    int ScrollFor(int Current) const;
    bool CanScroll(int Delta) const;
    // The selection end that stays put while the cursor extends the selection.
    int Anchor() const;
    // Cursor at Pos, the selection from Fixed to Pos, both taken into the text by Update.
    void SetSelection(int Fixed, int Pos);
    void MoveCursor(int Pos, bool Extend);
    bool DeleteSelection();
    // Whether Text typed at the cursor becomes part of the character before it (a combining
    // accent does).
    bool JoinsPrevious(std::string_view Text) const;
    // Puts Text in at the cursor (over the selection, over the character at the cursor in
    // overwrite mode unless Text joins the one before) when it fits in MaxLen whole.
    void Type(std::string_view Text);
    bool EditKey(const TEvent& Event);
    void TrackMouse(TEvent& Event);
    // Keeps Data, the cursor and the selection in range and the cursor in sight; redraws.
    void Update();
};
using PInputLine = TInputLine*;

}  // namespace tui
