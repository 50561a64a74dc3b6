// Input lines: editing, MaxLen, selection, scrolling marks, the mouse and the data record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <picklist/framework/dialogs/input_line.h>

#include "tests/framework/dialog_test_support.h"

namespace tui {
namespace {

using test::CharKey;
using test::TDialogScreen;

// A dialog at screen (0, 1) whose first input line (10 cells, MaxLen 12) lies at screen
// (1, 2) and holds the focus; a second one follows for Tab.
struct TEditFixture {
    // Both lines belong to the dialog and the dialog to the Desktop, so the fixture deletes
    // nothing. Its pointers hold while the screen lives, which is why S is declared first in the
    // tests.
    explicit TEditFixture(TDialogScreen& AScreen, int MaxLen = 12) : S(AScreen) {
        auto* D = new TDialog(TRect(0, 0, 30, 6), "Edit");
        D->Insert(Line = new TInputLine(TRect(1, 1, 11, 2), MaxLen));
        D->Insert(Other = new TInputLine(TRect(1, 3, 11, 4), 12));
        Desktop->Insert(D);
        // Other was inserted last and would have the focus otherwise.
        Line->Select();
    }
    // Returns all 10 cells of the field: a cell for the left mark, 8 for text and one for the
    // right mark.
    std::string Cells() { return S.Text(2, 1, 10); }

    TDialogScreen& S;
    PInputLine Line;
    PInputLine Other;
};

// One step of typing: a text, or a key with its shift state.
struct TStep {
    std::string Text;
    // 0 means that the step is text only; Play then sends no key.
    uint16_t Key = 0;
    uint8_t Shift = 0;
};
TStep T(std::string Text) {
    return {std::move(Text)};
}
TStep K(uint16_t Key) {
    return {"", Key};
}
TStep Shifted(uint16_t Key) {
    return {"", Key, kbLeftShift};
}

std::vector<TStep> HomeThenRight(int Count) {
    std::vector<TStep> Steps(size_t(Count), K(kbRight));
    // Home goes in front of the Count Right keys, so the cursor ends Count characters from the
    // start if the text is that long.
    Steps.insert(Steps.begin(), K(kbHome));
    return Steps;
}

void Play(TDialogScreen& S, const std::vector<TStep>& Steps) {
    for (const TStep& Step : Steps) {
        if (Step.Key != 0) S.Key(Step.Key, Step.Shift);
        S.Type(Step.Text);
    }
    // One pump after the last step handles what is still queued, so callers can check the line at
    // once.
    S.Pump();
}

// One editing case: the steps, then the text and the cursor (a byte offset) they leave.
struct TEditCase {
    const char* Name;
    std::vector<TStep> Steps;
    std::string Data;
    int CurPos;
};

// Plays each case on a fresh input line; editing never leaves a selection.
void CheckEdits(const std::vector<TEditCase>& Cases) {
    for (const TEditCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A new application for each case keeps the insert mode, focus and selection of one case
        // out of the next.
        TDialogScreen S;
        TEditFixture F(S);
        Play(S, C.Steps);
        EXPECT_EQ(F.Line->Data, C.Data);
        EXPECT_EQ(F.Line->CurPos, C.CurPos);
        EXPECT_EQ(F.Line->SelStart, F.Line->SelEnd) << "editing leaves no selection";
    }
}

TEST(InputLineEditing, KeysChangeTheTextAndTheCursor) {
    // A full line refuses an insertion but still takes an overwrite, because that does not
    // lengthen the text. In the Tab case the focus leaves the line and comes back, which selects
    // "abc", so Z replaces all of it. Ctrl+Left goes to word starts: in "ab cd ef" from 8 to 6 to
    // 3, and the typed X then leaves the cursor at 4.
    CheckEdits({
        {"typing inserts", {T("abc")}, "abc", 3},
        {"insert in the middle", {T("abc"), K(kbHome), K(kbRight), T("X")}, "aXbc", 2},
        {"overwrite", {T("abc"), K(kbIns), K(kbHome), T("XY")}, "XYc", 2},
        {"overwrite at the end appends", {T("ab"), K(kbIns), T("cd")}, "abcd", 4},
        {"Backspace", {T("abc"), K(kbLeft), K(kbBack)}, "ac", 1},
        {"Backspace at the start", {T("abc"), K(kbHome), K(kbBack)}, "abc", 0},
        {"Del", {T("abc"), K(kbHome), K(kbDel)}, "bc", 0},
        {"Del at the end", {T("abc"), K(kbDel)}, "abc", 3},
        {"Home and End", {T("abc"), K(kbHome), K(kbEnd), T("d")}, "abcd", 4},
        {"Left and Right stop at the ends", {T("ab"), K(kbRight), K(kbHome), K(kbLeft)}, "ab", 0},
        {"MaxLen", {T("0123456789ABCDEF")}, "0123456789AB", 12},
        {"MaxLen in the middle", {T("0123456789AB"), K(kbHome), T("x")}, "0123456789AB", 0},
        {"overwrite at MaxLen",
         {T("0123456789AB"), K(kbIns), K(kbHome), T("xy")},
         "xy23456789AB",
         2},
        {"focus selects all, typing replaces", {T("abc"), K(kbTab), K(kbShiftTab), T("Z")}, "Z", 1},
        {"Shift+Home then Del", {T("abcd"), K(kbLeft), Shifted(kbHome), K(kbDel)}, "d", 0},
        {"Shift+Right then typing",
         {T("abcd"), K(kbHome), Shifted(kbRight), Shifted(kbRight), T("X")},
         "Xcd",
         1},
        {"Shift+Left then Backspace",
         {T("abcd"), Shifted(kbLeft), Shifted(kbLeft), K(kbBack)},
         "ab",
         2},
        {"Ctrl+Left by words",
         {T("ab cd ef"), K(kbCtrlLeft), K(kbCtrlLeft), T("X")},
         "ab Xcd ef",
         4},
        {"Ctrl+Right by words", {T("ab cd"), K(kbHome), K(kbCtrlRight), T("X")}, "ab Xcd", 4},
        {"other keys pass", {T("ab"), K(kbUp), K(kbF2), K(kbCtrlA)}, "ab", 2},
    });
}

// Typed text of any script; cursor keys, Backspace, Del and selections over whole characters
// (grapheme clusters); MaxLen in bytes. Positions are byte offsets.
TEST(InputLineCharacters, EditingTakesWholeCharacters) {
    // Three bytes: one for the letter and two for the accent. Stepping over it moves the cursor by
    // 3.
    const std::string Accented = "e\u0301";  // e and a combining acute accent: one character
    // Positions follow from UTF-8 lengths: "Жx中" is 2 + 1 + 3 = 6 bytes. After an edit the cursor
    // may not stand inside a character. Deleting the X between the two jamo would leave it at 3,
    // but they now form one character of 6 bytes, so it goes back to 0; an e typed before a lone
    // accent puts it at 3, after both. With MaxLen 12, "0123456789A" takes 11 bytes, so 中 is
    // refused and the b after it still fits.
    CheckEdits({
        {"typing any script", {T("Жx中")}, "Жx中", 6},
        {"Left over a wide character", {T("a中b"), K(kbLeft), K(kbLeft), T("X")}, "aX中b", 2},
        {"Left over an accented e",
         {T(Accented + "z"), K(kbLeft), K(kbLeft), T("X")},
         "X" + Accented + "z",
         1},
        {"Right over an accented e",
         {T(Accented + "z"), K(kbHome), K(kbRight), T("X")},
         Accented + "Xz",
         4},
        {"Backspace takes the accent with its letter", {T("a" + Accented), K(kbBack)}, "a", 1},
        {"Backspace takes an emoji with its skin tone", {T("a👍🏽"), K(kbBack)}, "a", 1},
        {"Del takes a wide character", {T("中b"), K(kbHome), K(kbDel)}, "b", 0},
        {"a letter typed before a lone accent joins it",
         {T("\u0301"), K(kbHome), T("e")},
         Accented,
         3},
        {"a deletion that joins two into one leaves the cursor before it",
         {T("\u1100X\u1161"), K(kbLeft), K(kbBack)},
         "\u1100\u1161",
         0},  // Hangul L, V jamo
        {"Shift+Left selects a whole character", {T("a中"), Shifted(kbLeft), T("b")}, "ab", 2},
        {"overwrite replaces a whole character", {T("中b"), K(kbIns), K(kbHome), T("x")}, "xb", 1},
        {"overwrite by a longer character", {T("ab"), K(kbIns), K(kbHome), T("Ж")}, "Жb", 2},
        {"overwrite adds an accent to the letter before",
         {T("ex"), K(kbIns), K(kbHome), K(kbRight), T("\u0301")},
         Accented + "x",
         3},
        {"Ctrl+Left by words", {T("Жж 中文"), K(kbCtrlLeft), T("X")}, "Жж X中文", 6},
        {"MaxLen counts bytes", {T("中中中中中")}, "中中中中", 12},
        {"a character that does not fit is refused whole",
         {T("0123456789A中b")},
         "0123456789Ab",
         12},
        {"overwrite that would pass MaxLen is refused",
         {T("0123456789AB"), K(kbIns), K(kbHome), T("Ж")},
         "0123456789AB",
         0},
        {"invalid typed bytes are dropped",
         {T("a\xff\xc0"
            "b")},
         "ab",
         2},
        {"a pasted invalid byte is U+FFFD",
         {T("\x1b[200~a\xff"
            "b\x1b[201~")},
         "a\uFFFDb",
         5},
    });
}

TEST(InputLineCharacters, ASelectionOfWholeCharactersShowsOnBothHalvesOfAWideOne) {
    TDialogScreen S;
    TEditFixture F(S);
    // Two steps to the right select a (1 byte) and 中 (3 bytes), hence SelEnd 4, though they cover
    // three columns.
    Play(S, {T("a中b"), K(kbHome), Shifted(kbRight), Shifted(kbRight)});
    EXPECT_EQ(F.Line->SelStart, 0);
    EXPECT_EQ(F.Line->SelEnd, 4);
    EXPECT_EQ(F.Cells(), " a中b     ");
    // The first cell is the place of the left mark and is not selected; the three f cells are a
    // and the two halves of 中.
    EXPECT_EQ(S.Attrs(2).substr(1, 10), "IfffIIIIII");
    EXPECT_EQ(S.Driver.CursorX(), 1 + 4) << "after a and both halves of 中";
}

// A field of 8 columns: the text scrolls by columns, the cursor stands at the width of the text
// before it, and a wide character that the edge cuts shows as a blank.
TEST(InputLineCharacters, ScrollingCountsColumns) {
    const std::string Wide = "中文字符ab";  // 10 columns, 14 bytes
    // The cursor has to stay within the 8 text cells, 1..8 of the field. At the end of the text,
    // starting at byte 3 would show 8 columns and put the cursor at 9, so the line starts at byte
    // 6 and the cursor stands at 1 + 6 = 7. In "a中文字符" the first four characters take 7 columns
    // and 符 needs two, so the eighth stays blank and the mark shows.
    const struct {
        const char* Name;
        std::vector<TStep> Steps;
        const char* Cells;
        int FirstPos;
        int CursorX;
    } Cases[] = {
        {"at the start", {T(Wide), K(kbHome)}, " 中文字符►", 0, 1},
        {"at the end", {T(Wide), K(kbEnd)}, "◄字符ab   ", 6, 7},
        {"Right past the edge scrolls by one wide character",
         {T(Wide), K(kbHome), K(kbRight), K(kbRight), K(kbRight), K(kbRight)},
         "◄文字符ab ",
         3,
         7},
        {"a wide character cut by the right edge", {T("a中文字符"), K(kbHome)}, " a中文字 ►", 0, 1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDialogScreen S;
        // The texts have up to 14 bytes, more than the fixture's default MaxLen of 12.
        TEditFixture F(S, 20);
        Play(S, C.Steps);
        EXPECT_EQ(F.Cells(), C.Cells);
        EXPECT_EQ(F.Line->FirstPos, C.FirstPos);
        EXPECT_EQ(S.Driver.CursorX(), 1 + C.CursorX);
    }
}

TEST(InputLineCharacters, ClicksAndArrowsGoByCharacters) {
    // A click on the left half of a character puts the cursor before it, one on the right half
    // after it: columns 2 and 3 both hit 中 and give 0 and 3. The arrow at column 10 moves FirstPos
    // by the 3 bytes of 中.
    const struct {
        const char* Name;
        int X;  // screen column of the click; the field's first text cell is at 2
        int CurPos;
        int FirstPos;
    } Cases[] = {
        {"left half of a wide character", 2, 0, 0},
        {"right half of a wide character", 3, 3, 0},
        {"the next character", 4, 3, 0},
        {"the right arrow scrolls by a whole character", 10, 12, 3},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDialogScreen S;
        TEditFixture F(S, 20);
        Play(S, {T("中文字符ab"), K(kbHome)});
        S.Click(C.X, 2);
        S.Pump();
        EXPECT_EQ(F.Line->CurPos, C.CurPos);
        EXPECT_EQ(F.Line->FirstPos, C.FirstPos);
    }
}

TEST(InputLineScrolling, ArrowMarksShowTextBeyondTheEdges) {
    // The two attributes tell text cells from arrow marks, so Colors shows a mark by its colour as
    // well as by its character.
    const std::map<uint8_t, char> Legend = {{0x1F, 'I'}, {0x1A, 'a'}};
    // The text has 14 characters and the cursor may go no further than cell 8. At the end the line
    // therefore starts at 14 - 7 = 7, with h, and leaves a blank on the right. After three
    // deletions it starts at 11 - 7 = 4, with e, and the cursor is in cell 8 again.
    const struct {
        const char* Name;
        std::vector<TStep> Steps;
        const char* Cells;
        const char* Colors;
        int CursorX;
    } Cases[] = {
        {"at the start", {K(kbHome)}, " abcdefgh►", "IIIIIIIIIa", 1},
        {"at the end", {K(kbEnd)}, "◄hijklmn  ", "aIIIIIIIII", 8},
        {"in the middle", HomeThenRight(10), "◄defghijk►", "aIIIIIIIIa", 8},
        {"deleting at the end scrolls back",
         {K(kbEnd), K(kbBack), K(kbBack), K(kbBack)},
         "◄efghijk  ",
         "aIIIIIIIII",
         8},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDialogScreen S;
        TEditFixture F(S, 20);
        Play(S, {T("abcdefghijklmn")});
        Play(S, C.Steps);
        EXPECT_EQ(F.Cells(), C.Cells);
        EXPECT_EQ(S.Attrs(2, Legend).substr(1, 10), C.Colors);
        EXPECT_TRUE(S.Driver.CursorVisible());
        EXPECT_EQ(S.Driver.CursorX(), 1 + C.CursorX);
        EXPECT_EQ(S.Driver.CursorY(), 2);
    }
}

TEST(InputLineFocus, GettingTheFocusSelectsAllAndShowsTheSelection) {
    TDialogScreen S;
    TEditFixture F(S);
    F.Line->Data = "hello";
    // The focus has to leave the line first, since gaining it is what selects the text. Data was
    // assigned directly, so the positions are still those of the empty line until then.
    F.Other->Select();
    F.Line->Select();
    EXPECT_EQ(F.Line->SelStart, 0);
    EXPECT_EQ(F.Line->SelEnd, 5);
    EXPECT_EQ(F.Line->CurPos, 5);
    EXPECT_EQ(S.Attrs(2).substr(1, 10), "IfffffIIII");
}

TEST(InputLineFocus, InsertModeShowsTheBlockCursor) {
    TDialogScreen S;
    TEditFixture F(S);
    S.App->Flush();
    EXPECT_TRUE(S.Driver.CursorInsert());
    // A line starts in insert mode, and Ins switches it to overwriting.
    Play(S, {K(kbIns)});
    S.App->Flush();
    EXPECT_FALSE(S.Driver.CursorInsert());
}

TEST(InputLineMouse, ClicksPlaceTheCursorAndDragsSelect) {
    // Text begins at screen column 2, so a press at column 4 means position 2. A drag keeps the
    // pressed position as one end and moves the cursor with the other: from column 6 to 2 the
    // selection is 0..4 with the cursor at 0, so SelStart stays the smaller end in either
    // direction.
    const struct {
        const char* Name;
        TPoint Press;
        TPoint Release;
        int SelStart, SelEnd, CurPos, FirstPos;
    } Cases[] = {
        {"click places the cursor", {4, 2}, {4, 2}, 2, 2, 2, 0},
        {"click beyond the text", {9, 2}, {9, 2}, 6, 6, 6, 0},
        {"drag to the right", {3, 2}, {6, 2}, 1, 4, 4, 0},
        {"drag to the left", {6, 2}, {2, 2}, 0, 4, 0, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDialogScreen S;
        TEditFixture F(S);
        Play(S, {T("abcdef")});
        S.Drag(C.Press, C.Release);
        S.Pump();
        EXPECT_EQ(F.Line->SelStart, C.SelStart);
        EXPECT_EQ(F.Line->SelEnd, C.SelEnd);
        EXPECT_EQ(F.Line->CurPos, C.CurPos);
        EXPECT_EQ(F.Line->FirstPos, C.FirstPos);
    }
}

TEST(InputLineMouse, DoubleClickSelectsAllAndArrowsScroll) {
    TDialogScreen S;
    TEditFixture F(S, 20);
    Play(S, {T("abcdefghijklmn"), K(kbHome)});
    S.Click(10, 2);  // the right arrow
    S.Pump();
    EXPECT_EQ(F.Line->FirstPos, 1);
    S.Click(1, 2);  // the left arrow
    S.Pump();
    EXPECT_EQ(F.Line->FirstPos, 0);
    // Lets time pass so that the arrow clicks are not counted with the pair that follows; the two
    // clicks after it come with no time between them and make the double click.
    S.Driver.AdvanceMs(1000);
    S.Click(4, 2);
    S.Click(4, 2);
    S.Pump();
    EXPECT_EQ(F.Line->SelStart, 0);
    EXPECT_EQ(F.Line->SelEnd, 14);
}

TEST(InputLineMouse, QuickClicksOnAnArrowEachScrollByOne) {
    TDialogScreen S;
    TEditFixture F(S, 20);
    Play(S, {T("abcdefghijklmn"), K(kbHome)});
    // A double click in the text selects everything, so the checks below also require an empty
    // selection. Three clicks to the right and two to the left leave FirstPos at 3 and then 1.
    for (int I = 0; I < 3; ++I) S.Click(10, 2);  // the right arrow, within the double-click time
    S.Pump();
    EXPECT_EQ(F.Line->FirstPos, 3);
    EXPECT_EQ(F.Line->SelStart, F.Line->SelEnd);
    for (int I = 0; I < 2; ++I) S.Click(1, 2);  // the left arrow
    S.Pump();
    EXPECT_EQ(F.Line->FirstPos, 1);
    EXPECT_EQ(F.Line->SelStart, F.Line->SelEnd);
}

TEST(InputLineData, RecordIsALengthByteAndMaxLenCharacters) {
    TInputLine Line(TRect(0, 0, 10, 1), 5);
    ASSERT_EQ(Line.DataSize(), 6u);
    Line.Data = "abc";
    // The fill shows which bytes GetData writes: the two unused ones must become zero, not stay
    // '?'.
    std::string Out(6, '?');
    Line.GetData(Out.data());
    // Built from a list of characters, because a plain string literal would end at the first zero
    // byte.
    EXPECT_EQ(Out, std::string({'\x03', 'a', 'b', 'c', '\0', '\0'}));

    const struct {
        uint8_t Length;
        const char* Chars;  // the 5 bytes after the length byte
        const char* Data;
    } Cases[] = {
        {2, "xy???", "xy"},
        {9, "abcde", "abcde"},  // a length beyond MaxLen: cut, nothing read past the record
        {0, "abcde", ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Data);
        std::vector<char> Rec(Line.DataSize());
        Rec[0] = char(C.Length);
        // Exactly five bytes follow the length byte, which fills the 6-byte record. The length
        // alone decides how many count: 2 takes "xy" and ignores the rest, and 0 gives an empty
        // text.
        std::copy_n(C.Chars, 5, Rec.begin() + 1);
        Line.SetData(Rec.data());
        EXPECT_EQ(Line.Data, C.Data);
        EXPECT_EQ(Line.SelStart, 0);
        EXPECT_EQ(Line.SelEnd, int(Line.Data.size())) << "the new text is selected";
    }
    // One byte can count to 255, so the record stops at 255 characters plus the length byte
    // whatever MaxLen says.
    EXPECT_EQ(TInputLine(TRect(0, 0, 10, 1), 1000).DataSize(), 256u) << "the length byte bounds it";
}

TEST(InputLineData, SelectAllCutsATextAssignedFromOutside) {
    TDialogScreen S;
    TEditFixture F(S, 4);
    // Assigning Data directly goes round the MaxLen check that typing goes through;
    // SelectAll(true) brings the text back to 4 bytes.
    F.Line->Data = "abcdefgh";
    F.Line->SelectAll(true);
    EXPECT_EQ(F.Line->Data, "abcd");
    EXPECT_EQ(F.Line->SelEnd, 4);
    // Without selecting, the call also moves the cursor to the start.
    F.Line->SelectAll(false);
    EXPECT_EQ(F.Line->SelStart, F.Line->SelEnd);
    EXPECT_EQ(F.Line->CurPos, 0);

    F.Line->MaxLen = 40;
    F.Line->Data = std::string(30, 'x');
    // End moves the cursor to 30, so that position lies far beyond the two characters assigned
    // next, and drawing has to cope with it.
    Play(S, {K(kbEnd)});
    F.Line->Data = "ab";  // the positions now lie beyond the text until the next update
    EXPECT_NO_THROW(F.Line->DrawView());
    F.Line->MaxLen = 4;

    F.Line->Data = "aЖ中";  // 6 bytes: the cut falls between characters
    // The bytes are a at 0, Ж at 1..2 and 中 at 3..5. A cut at 4 would split 中, so the text ends at
    // 3.
    F.Line->SelectAll(true);
    EXPECT_EQ(F.Line->Data, "aЖ");
    std::string Rec(5, '?');
    F.Line->GetData(Rec.data());
    // The literal is split after \x03 because the a would otherwise be read as another hex digit.
    // The length 5 keeps the final zero byte: one for the length, three for the text and one
    // unused.
    EXPECT_EQ(Rec, std::string("\x03"
                               "aЖ\0",
                               5));
}

}  // namespace
}  // namespace tui
