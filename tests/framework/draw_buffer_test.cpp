// The draw buffer over wide characters: every write that covers half of one blanks the other.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <picklist/framework/views/draw_buffer.h>

namespace tui {
namespace {

// Cells 0 .. 5: a blank as '.', the right half of a wide character as '+'.
std::string Cells(const TDrawBuffer& B) {
    std::string Row;
    for (int X = 0; X < 6; ++X) {
        const TScreenCell& C = B[X];
        // A right half is tested for first. With one symbol per cell, a wide character shows as
        // its glyph followed by '+', and a half left alone would be visible.
        Row += C.IsTail() ? "+" : C.Text() == " " ? "." : std::string(C.Text());
    }
    return Row;
}

TEST(DrawBuffer, CoveringHalfOfAWideCharacterBlanksTheOtherHalf) {
    // Writing "ab" at 2 hits the right half of 日 and the left half of 本, so cells 1 and 4 turn
    // blank and the row reads "..ab..". Attribute writes change no glyph and so blank nothing.
    const struct {
        const char* Name;
        std::function<void(TDrawBuffer&)> Write;
        std::string Row;  // after ".日+本+." (日 at 1, 本 at 3)
    } Cases[] = {
        {"a glyph on a right half", [](TDrawBuffer& B) { B.MoveChar(2, 'x', 0, 1); }, "..x本+."},
        {"a glyph on a left half", [](TDrawBuffer& B) { B.MoveChar(1, 'x', 0, 1); }, ".x.本+."},
        {"a single character on a right half", [](TDrawBuffer& B) { B.PutChar(4, 'y'); },
         ".日+.y."},
        {"text from a right half into a left one", [](TDrawBuffer& B) { B.MoveStr(2, "ab", 0); },
         "..ab.."},
        {"a wide character across two halves", [](TDrawBuffer& B) { B.MoveStr(2, "語", 0); },
         "..語+.."},
        {"bytes over a whole and a half", [](TDrawBuffer& B) { B.MoveBuf(0, "abc", 0, 3); },
         "abc本+."},
        {"a wide character cut by the limit, on a right half",
         [](TDrawBuffer& B) { B.MoveStr(4, "日", 0, 1); }, ".日+..."},
        {"an attribute alone keeps the character", [](TDrawBuffer& B) { B.PutAttribute(2, 0x1F); },
         ".日+本+."},
        {"so do attributes without a glyph", [](TDrawBuffer& B) { B.MoveChar(2, 0, 0x1F, 2); },
         ".日+本+."},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A new buffer for each row, so that no write sees the effects of another.
        TDrawBuffer B;
        B.MoveChar(0, ' ', 0x07, 8);
        // The result counts columns, not characters: two wide characters make 4.
        ASSERT_EQ(B.MoveStr(1, "日本", 0), 4);
        // The expected rows hold just for this starting layout, so a different one ends the test.
        ASSERT_EQ(Cells(B), ".日+本+.");
        C.Write(B);
        EXPECT_EQ(Cells(B), C.Row);
    }
}

}  // namespace
}  // namespace tui
