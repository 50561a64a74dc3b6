// Printing events, and the Alt+letter key codes.
#include <cctype>

#include <picklist/framework/events/event.h>

namespace tui {

namespace {

constexpr char AltDigits[] = "1234567890";  // Alt+1 0x7800 ... Alt+0 0x8100

}  // namespace

std::ostream& operator<<(std::ostream& Os, const TEvent& E) {
    // Hex stays in force until std::dec, so buttons, wheel, key code and shift state all print in
    // hex.
    Os << "TEvent{What=0x" << std::hex << E.What;
    if (E.What & (evMouse | evMouseWheel)) {
        // The casts to int make the uint8_t fields print as numbers instead of characters.
        Os << " Buttons=" << int(E.Buttons) << " Double=" << E.Double << " Wheel=" << int(E.Wheel)
           << std::dec << " Where=" << E.Where;
    } else if (E.What & evKeyDown) {
        Os << " KeyCode=0x" << E.KeyCode << " Shift=0x" << int(E.Shift);
        if (!E.KeyText.Empty()) Os << " Text=\"" << E.Text() << '"';
    } else if (E.What & evMessage) {
        Os << std::dec << " Command=" << E.Command << " InfoPtr=" << E.InfoPtr;
    }
    return Os << std::dec << '}';
}

uint16_t GetAltCode(char Ch) {
    // tolower is undefined for negative values, hence the cast to unsigned char first.
    unsigned char C = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(Ch)));
    if (C >= 'a' && C <= 'z') return uint16_t(ScanCodeOf(C) << 8);
    for (int I = 0; I < 10; ++I) {
        // '1' is at index 0 and gives 0x7800; '0' is at index 9 and gives 0x8100.
        if (static_cast<unsigned char>(AltDigits[I]) == C) return uint16_t((0x78 + I) << 8);
    }
    return 0;
}

char GetAltChar(uint16_t KeyCode) {
    // GetAltCode leaves the low byte 0, so a code with a character in it cannot be one of these.
    if (KeyCode & 0xFF) return 0;
    // Trying each letter through GetAltCode keeps the two functions inverse; letters come back in
    // upper case.
    for (char C = 'A'; C <= 'Z'; ++C) {
        if (GetAltCode(C) == KeyCode) return C;
    }
    for (int I = 0; I < 10; ++I) {
        if (KeyCode == uint16_t((0x78 + I) << 8)) return AltDigits[I];
    }
    return 0;
}

char UpCase(char Ch) {
    return (Ch >= 'a' && Ch <= 'z') ? char(Ch - 32) : Ch;
}

}  // namespace tui
