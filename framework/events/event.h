// Events, their kinds and masks, key codes and the standard command numbers.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include <picklist/framework/events/geometry.h>
#include <picklist/platform/export.h>
#include <picklist/platform/terminal/driver.h>
#include <picklist/platform/terminal/key_codes.h>

namespace tui {

// Event kinds and masks.
enum : uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evMouseWheel = 0x0020,  // not part of evMouse: views that scroll add it to EventMask
    evKeyDown = 0x0010,
    evCommand = 0x0100,
    evBroadcast = 0x0200,
    evMouse = 0x000F,
    evKeyboard = 0x0010,
    evMessage = 0xFF00,
};

// Mouse buttons.
enum : uint8_t { mbLeftButton = 0x01, mbRightButton = 0x02, mbMiddleButton = 0x04 };

// Wheel directions of an evMouseWheel event.
enum : uint8_t { mwUp = 0x01, mwDown = 0x02 };

// Standard commands and broadcasts.
enum : uint16_t {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmZoom = 5,
    cmResize = 6,
    cmNext = 7,
    cmPrev = 8,
    cmHelp = 9,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,
    cmReceivedFocus = 50,
    cmReleasedFocus = 51,
    cmCommandSetChanged = 52,
    cmScrollBarChanged = 53,
    cmScrollBarClicked = 54,
    cmSelectWindowNum = 55,
    cmListItemSelected = 56,
};

// Help contexts.
enum : uint16_t { hcNoContext = 0 };

// An event. Only the fields of its kind are meaningful: mouse (Buttons, Double, Wheel, Where
// in screen coordinates), key (KeyCode, Shift, KeyText) or message (Command, InfoPtr).
// A key that types a character carries it as UTF-8 in KeyText (see TKeyRecord): views that
// take text read Text(), classic code may keep reading CharCode().
struct TUI_API TEvent {
    uint16_t What = evNothing;
    uint8_t Buttons = 0;
    bool Double = false;
    uint8_t Wheel = 0;
    TPoint Where;
    uint16_t KeyCode = 0;
    uint8_t Shift = 0;  // kbShift, kbCtrlShift, kbAltShift bits at the moment of the key
    TKeyText KeyText;   // what the key types; empty for keys that type nothing
    uint16_t Command = 0;
    void* InfoPtr = nullptr;

    uint8_t CharCode() const { return KeyCode & 0xFF; }
    uint8_t ScanCode() const { return KeyCode >> 8; }
    std::string_view Text() const { return KeyText.View(); }

    // A key whose text is the glyph of its character code when that is printable.
    static TEvent Key(uint16_t AKeyCode, uint8_t AShift = 0) {
        return Key(AKeyCode, AShift, TKeyText::OfKeyCode(AKeyCode));
    }
    static TEvent Key(uint16_t AKeyCode, uint8_t AShift, const TKeyText& AText) {
        TEvent E;
        E.What = evKeyDown;
        E.KeyCode = AKeyCode;
        E.Shift = AShift;
        E.KeyText = AText;
        return E;
    }
    static TEvent Message(uint16_t AWhat, uint16_t ACommand, void* AInfoPtr = nullptr) {
        TEvent E;
        E.What = AWhat;
        E.Command = ACommand;
        E.InfoPtr = AInfoPtr;
        return E;
    }
    static TEvent Mouse(uint16_t AWhat, TPoint AWhere, uint8_t AButtons = mbLeftButton,
                        bool ADouble = false) {
        TEvent E;
        E.What = AWhat;
        E.Where = AWhere;
        E.Buttons = AButtons;
        E.Double = ADouble;
        return E;
    }
};

TUI_API std::ostream& operator<<(std::ostream& Os, const TEvent& E);

// The Alt+letter key code of a character ('a'..'z', 'A'..'Z', '0'..'9'), or 0.
TUI_API uint16_t GetAltCode(char Ch);
// The character of an Alt+letter key code, or 0.
TUI_API char GetAltChar(uint16_t KeyCode);
// Upper-case of a code-page 437 character for hot-key comparison (a..z only).
TUI_API char UpCase(char Ch);

}  // namespace tui
