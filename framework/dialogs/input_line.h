// TInputLine: a one-line text editor with selection and horizontal scrolling.
#pragma once

#include <cstddef>
#include <string>

#include "framework/views/view.h"

namespace tui {

// The text starts at x 1; x 0 and the last cell show "◄" / "►" while text lies beyond the
// left / right edge. Insert mode (sfCursorIns, the block cursor) is the default; Ins
// toggles overwrite mode. Getting the focus selects the whole text.
//
// Data record (DataSize() = MaxLen + 1 bytes): one length byte n (0 <= n <= MaxLen), then
// MaxLen bytes of which the first n are the text; GetData fills the rest with zeros.
//
// Palette: 1 normal text, 2 selected text, 3 scroll arrows.
class TInputLine : public TView {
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
    // Takes at most MaxLen characters and selects them all.
    void SetData(void* Rec) override;

    // Selects the whole text (Enable) or nothing, puts the cursor at the selection's end and
    // redraws. A Data assigned from outside is cut to MaxLen here.
    void SelectAll(bool Enable);

    std::string Data;  // at most MaxLen characters
    int MaxLen;
    int CurPos = 0;    // 0 .. Data.size(); the cursor stands before this character
    int FirstPos = 0;  // the character shown at x 1
    int SelStart = 0;  // the selection is [SelStart, SelEnd); empty when they are equal
    int SelEnd = 0;

private:
    int TextWidth() const;
    int Length() const { return int(Data.size()); }
    bool CanScroll(int Delta) const;
    // The selection end that stays put while the cursor extends the selection.
    int Anchor() const;
    // Cursor at Pos, the selection from Fixed to Pos, both taken into the text by Update.
    void SetSelection(int Fixed, int Pos);
    void MoveCursor(int Pos, bool Extend);
    bool DeleteSelection();
    void Type(char Ch);
    bool EditKey(const TEvent& Event);
    void TrackMouse(TEvent& Event);
    // Keeps Data, the cursor and the selection in range and the cursor in sight; redraws.
    void Update();
};
using PInputLine = TInputLine*;

}  // namespace tui
