// Tests of TKeyText: what a key's text keeps of the bytes it is given, and the classic codes.
#include <gtest/gtest.h>

#include <string>

#include <picklist/platform/terminal/key_codes.h>
#include <picklist/platform/terminal/key_text.h>

namespace tui {
namespace {

TEST(KeyText, KeepsWellFormedTextWithoutControlCodes) {
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Text;
    } Cases[] = {
        {"ascii", "a", "a"},
        {"cluster of several code points", "e\u0301", "e\u0301"},
        {"invalid bytes", "a\xff\xc0\x80", "a\uFFFD\uFFFD\uFFFD"},
        {"a character cut at the end", "\xe4\xb8", "\uFFFD"},
        {"control codes left out", "\x1b[\x7f\xc2\x85x\n", "[x"},
        {"whole characters up to the capacity", "😀😀😀😀", "😀😀😀"},
        {"empty", "", ""},
    };
    // Each of the three bad bytes after "a" becomes its own U+FFFD, while a cut character gives a
    // single one. Three emoji take 12 bytes; a fourth would need 16, one more than fits, and is
    // dropped whole.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TKeyText Text(C.Bytes);
        EXPECT_EQ(Text.View(), C.Text);
        EXPECT_EQ(Text.Empty(), C.Text.empty());
    }
    // Fourteen bytes leave room for one more: 'o' is the fifteenth and 'p' is refused. The
    // comparison below shows that the refusal leaves the text as it was.
    TKeyText Full("abcdefghijklmn");
    EXPECT_TRUE(Full.Append('o'));
    EXPECT_FALSE(Full.Append('p')) << "full";
    EXPECT_FALSE(TKeyText().Append(0xD800)) << "a surrogate is no character";
    EXPECT_EQ(Full, TKeyText("abcdefghijklmno"));
}

TEST(KeyText, ClassicCodesAndTheirText) {
    const struct {
        char32_t Ch;
        uint16_t KeyCode;  // KeyCodeOfChar(Ch)
        const char* Text;  // TKeyText::OfKeyCode(KeyCode)
    } Cases[] = {
        {'a', 0x1E61, "a"},  {' ', kbSpace, " "}, {U'é', 0x0082, "é"},
        {U'░', 0x00B0, "░"}, {U'Ж', 0, ""},       {U'☺', 0, ""},  // code 1 would be Ctrl+A
    };
    // 'a' goes to 0x1E61, scan code over character, and back to "a". A character without a code
    // gives 0, whose text is empty.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.KeyCode);
        EXPECT_EQ(KeyCodeOfChar(C.Ch), C.KeyCode);
        EXPECT_EQ(TKeyText::OfKeyCode(C.KeyCode).View(), C.Text);
    }
    // The low byte of a Ctrl code is a control code, here 1, and must not turn into text.
    EXPECT_EQ(TKeyText::OfKeyCode(kbCtrlA).View(), "");
    EXPECT_EQ(TKeyText::OfKeyCode(0x007F).View(), "");
    // Code 0xFF is the no-break space of the code page, so it has text, unlike 0x7F above.
    EXPECT_EQ(TKeyText::OfKeyCode(0x00FF).View(), "\u00A0");
}

}  // namespace
}  // namespace tui
