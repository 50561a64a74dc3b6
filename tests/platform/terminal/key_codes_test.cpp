// Tests of the US keyboard scan codes and the key code constants built on them.
#include <gtest/gtest.h>

#include <picklist/platform/terminal/key_codes.h>

namespace tui {
namespace {

// Characters on the same key share a row value: '1' and '!' both give 0x02, so the lookup must not
// depend on Shift.
TEST(KeyCodes, ScanCodesOfPrintableCharacters) {
    const struct {
        char Ch;
        uint8_t Scan;
    } Cases[] = {
        {' ', 0x39}, {'1', 0x02}, {'!', 0x02}, {'0', 0x0B},  {')', 0x0B}, {'-', 0x0C},
        {'_', 0x0C}, {'=', 0x0D}, {'+', 0x0D}, {'q', 0x10},  {'P', 0x19}, {'[', 0x1A},
        {'}', 0x1B}, {'a', 0x1E}, {'A', 0x1E}, {'s', 0x1F},  {'l', 0x26}, {';', 0x27},
        {'"', 0x28}, {'`', 0x29}, {'~', 0x29}, {'\\', 0x2B}, {'|', 0x2B}, {'z', 0x2C},
        {'X', 0x2D}, {'m', 0x32}, {'<', 0x33}, {'.', 0x34},  {'/', 0x35}, {'?', 0x35},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Ch);
        EXPECT_EQ(ScanCodeOf(static_cast<uint8_t>(C.Ch)), C.Scan);
    }
    // 0x20 to 0x7E must each have a key, since 0 is the answer for a character without one. Ch is
    // an int, so a failure prints its number.
    for (int Ch = ' '; Ch < 0x7F; ++Ch) EXPECT_NE(ScanCodeOf(static_cast<uint8_t>(Ch)), 0) << Ch;
    // Control codes, DEL and bytes above ASCII get 0, even 0x0D and 0x1B, whose keys do exist on a
    // keyboard.
    for (int Ch : {0, 0x0D, 0x1B, 0x7F, 0x82, 0xFF})
        EXPECT_EQ(ScanCodeOf(static_cast<uint8_t>(Ch)), 0);
}

TEST(KeyCodes, ShiftedCharacters) {
    const std::string_view Plain = "a1/[;'`\\-= ";
    const std::string_view Shifted = "A!?{:\"~|_+ ";
    for (size_t I = 0; I < Plain.size(); ++I) {
        SCOPED_TRACE(Plain[I]);
        EXPECT_EQ(ShiftedCharOf(static_cast<uint8_t>(Plain[I])), Shifted[I]);
        // A character that is already shifted must come back unchanged.
        EXPECT_EQ(ShiftedCharOf(static_cast<uint8_t>(Shifted[I])), Shifted[I]);
    }
}

TEST(KeyCodes, LetterConstantsFollowTheScanCodes) {
    const uint16_t Alt[] = {kbAltA, kbAltB, kbAltC, kbAltD, kbAltE, kbAltF, kbAltG, kbAltH, kbAltI,
                            kbAltJ, kbAltK, kbAltL, kbAltM, kbAltN, kbAltO, kbAltP, kbAltQ, kbAltR,
                            kbAltS, kbAltT, kbAltU, kbAltV, kbAltW, kbAltX, kbAltY, kbAltZ};
    const uint16_t Ctrl[] = {kbCtrlA, kbCtrlB, kbCtrlC, kbCtrlD, kbCtrlE, kbCtrlF, kbCtrlG,
                             kbCtrlH, kbCtrlI, kbCtrlJ, kbCtrlK, kbCtrlL, kbCtrlM, kbCtrlN,
                             kbCtrlO, kbCtrlP, kbCtrlQ, kbCtrlR, kbCtrlS, kbCtrlT, kbCtrlU,
                             kbCtrlV, kbCtrlW, kbCtrlX, kbCtrlY, kbCtrlZ};
    for (int I = 0; I < 26; ++I) {
        SCOPED_TRACE(static_cast<char>('a' + I));
        const int Scan = ScanCodeOf(static_cast<uint8_t>('a' + I));
        // The scan code fills the high byte and the low byte is 0: 'a' has 0x1E, so kbAltA is
        // 0x1E00.
        EXPECT_EQ(Alt[I], Scan << 8);
        // The shift binds before the OR, so kbCtrlA is 0x1E00 | 1 = 0x1E01, with the control code
        // 1 to 26 in the low byte.
        EXPECT_EQ(Ctrl[I], Scan << 8 | (I + 1));
    }
}

}  // namespace
}  // namespace tui
