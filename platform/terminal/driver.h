// The screen-and-input driver interface that the framework sees, and the records it trades in.
#pragma once

#include <cstdint>
#include <vector>

#include <picklist/platform/export.h>
#include <picklist/platform/terminal/key_text.h>
#include <picklist/platform/terminal/screen_cell.h>

namespace tui {

// Modifier bits of a key or mouse record, laid out like the PC keyboard flag byte.
enum : uint8_t {
    kbRightShift = 0x01,
    kbLeftShift = 0x02,
    kbShift = kbRightShift | kbLeftShift,
    kbCtrlShift = 0x04,
    kbAltShift = 0x08,
};

// A decoded key: the classic PC key code (scan code * 256 + character), the modifiers and the
// text it types. A typed character has its text (UTF-8) and, when code page 437 has it, its
// classic code too; a character the code page lacks has character code 0 (KeyCode 0).
struct TUI_API TKeyRecord {
    uint16_t KeyCode = 0;
    uint8_t Shift = 0;
    TKeyText Text;
    friend bool operator==(const TKeyRecord&, const TKeyRecord&) = default;
};

// A decoded mouse report in 0-based screen cells. Buttons: 1 left, 2 right, 4 middle.
struct TUI_API TMouseRecord {
    enum Action : uint8_t { Press, Release, Move, WheelUp, WheelDown };
    Action What = Press;
    uint8_t Button = 0;  // the button that was pressed or released (0 for moves and wheel)
    int X = 0;
    int Y = 0;
    uint8_t Shift = 0;
    friend bool operator==(const TMouseRecord&, const TMouseRecord&) = default;
};

// One unit of input from a driver. Kind is scoped because its names are also field names:
// TInputRecord::Kind::Key says what came, Record.Key holds it.
struct TUI_API TInputRecord {
    enum class Kind : uint8_t { None, Key, Mouse, Resize, Redraw };
    Kind What = Kind::None;
    TKeyRecord Key;
    TMouseRecord Mouse;
    friend bool operator==(const TInputRecord&, const TInputRecord&) = default;
};

// What the framework asks of a screen: its size, a frame of cells to show, input, a clock.
// Defaults do nothing, so a test driver overrides only what it needs.
class TUI_API TDriver {
public:
    virtual ~TDriver() = default;

    virtual int Columns() const { return 80; }
    virtual int Rows() const { return 25; }

    // Shows a full frame of Columns() x Rows() cells (row-major) with the cursor at
    // (CursorX, CursorY) when CursorVisible; Insert selects the block cursor shape.
    // The driver sends only what changed since the last frame.
    virtual void Flush(const std::vector<TScreenCell>& /*Cells*/, int /*CursorX*/, int /*CursorY*/,
                       bool /*CursorVisible*/, bool /*Insert*/) {}

    // Waits at most TimeoutMs (0: do not wait) for input; true with Out filled when some came.
    virtual bool Poll(TInputRecord& /*Out*/, int /*TimeoutMs*/) { return false; }
    // Whether input waits to be read, without taking it: long work can yield to it.
    virtual bool InputPending() { return false; }

    // Milliseconds of a monotonic clock, for double clicks and auto-repeat.
    virtual uint64_t NowMs() { return 0; }

    // Leaves the screen for good (restores the terminal); idempotent.
    virtual void Shutdown() {}
};

}  // namespace tui
