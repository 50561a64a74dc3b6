// The input decoder: the bytes a terminal sends in, key and mouse records out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/platform/export.h>
#include <picklist/platform/terminal/driver.h>

namespace tui {

// Decodes keys (plain bytes, UTF-8, ESC-prefixed Alt keys, CSI and SS3 sequences of xterm,
// tmux, kitty and the Linux console, modifyOtherKeys and CSI u reports), SGR and X10 mouse
// reports and bracketed pastes into classic key codes and mouse records. A key's Shift holds
// the modifiers the terminal reported (Ctrl letters and byte 0 carry kbCtrlShift, ESC-prefixed
// keys kbAltShift). Each typed or pasted character is a key with its text (see TKeyRecord);
// a pasted line break is Enter, a pasted Tab is Tab, other pasted control codes are dropped.
// Unknown, broken or overlong sequences are dropped, and so are typed bytes that are not valid
// UTF-8; in a paste each such byte types U+FFFD. OSC and DCS strings (ESC ] and ESC P up to BEL
// or ESC \) are dropped too, whatever their length, without being held: a string ends at its
// terminator, at CAN or SUB, at the ESC of another sequence or at quiet input. ESC ] and ESC P
// followed by quiet input are Alt+] and Alt+P.
// Pure: no I/O and no clock; the caller reports quiet input through Timeout.
class TUI_API TInputDecoder {
public:
    // A sequence still without its final byte after this many bytes is dropped to its end.
    static constexpr size_t MaxSequence = 64;

    // Appends the records these bytes complete; an incomplete sequence is held for the next Feed.
    // Bytes fed in any split, with no Timeout in between, give the same records as fed at once.
    void Feed(std::string_view Bytes, std::vector<TInputRecord>& Out);
    // Bytes are held (a lone ESC, a partial sequence or character), or a paste is open.
    bool Pending() const;
    // No byte came for a while (about 50 ms) although Pending(): a held lone ESC becomes Esc,
    // a held ESC [ or ESC O becomes Alt+[ or Alt+O, any other held bytes are dropped, and an
    // open paste ends. Afterwards Pending() is false.
    void Timeout(std::vector<TInputRecord>& Out);

    // The terminal answered the keyboard-protocol query (CSI ? flags u).
    bool KittyReported() const { return Kitty; }
    // The terminal type of the secondary device attributes answer (CSI > type ; version ;
    // ... c), -1 before one came: 83 ('S') for GNU screen, 84 ('T') for tmux, ...
    int TerminalType() const { return Type; }
    // The primary device attributes answer (CSI ? ... c) came; a terminal answers in order,
    // so every answer to a question sent before it has come too.
    bool AttributesAnswered() const { return Attributes; }

    // The state of a private mode as the terminal reported it (CSI ? mode ; state $ y): 0 not
    // known to it, 1 set, 2 reset, 3 always set, 4 always reset; -1 without a report.
    int ModeReport(int Mode) const;
    // The cursor style that the terminal reported (DCS 1 $ r style SP q ST), -1 without one.
    int CursorStyleReport() const { return CursorStyle; }
    // The modifyOtherKeys level that the terminal reported (CSI > 4 ; level m), -1 without one.
    int OtherKeysReport() const { return OtherKeys; }

    // A cursor position report (CSI row ; column R) is due: the next one on row 1, which
    // looks like a modified F3 (CSI 1 ; modifiers R), is taken as the report. Unasked, only
    // one below row 1 is.
    void ExpectCursorReport() { ++CursorExpected; }
    // How many cursor position reports came, and the 1-based row of the last one.
    int CursorReports() const { return CursorCount; }
    int ReportedRow() const { return CursorRow; }

private:
    size_t Step(std::string_view In, std::vector<TInputRecord>& Out);
    size_t StepEscape(std::string_view In, std::vector<TInputRecord>& Out);
    size_t StepCsi(std::string_view In, std::vector<TInputRecord>& Out);
    size_t StepPaste(std::string_view In, std::vector<TInputRecord>& Out);
    size_t SkipOverlong(std::string_view In);
    // Inside a string: the bytes of In that belong to it; 0 when In is a lone ESC, which may
    // start its terminator.
    size_t SkipString(std::string_view In);
    struct TCsi;
    void DispatchCsi(const TCsi& Csi, std::vector<TInputRecord>& Out);
    void DispatchReport(const TCsi& Csi);
    // A cursor position report, where Csi is one: taken, true.
    bool TakeCursorReport(const TCsi& Csi);
    void EndString();
    void DispatchTilde(const TCsi& Csi, std::vector<TInputRecord>& Out);

    std::string Held;           // the start of an incomplete sequence, at most MaxSequence bytes
    bool Skipping = false;      // inside an overlong sequence: dropping bytes up to its final byte
    bool InString = false;      // inside an OSC or DCS string: dropping bytes up to its end
    bool Pasting = false;       // between the bracketed-paste start and end markers
    bool PasteAfterCr = false;  // the last pasted byte was CR, so a following LF adds no Enter
    bool Kitty = false;
    int Type = -1;
    bool Attributes = false;
    static constexpr size_t MaxReports = 16;
    struct TModeReport {
        int Mode = 0;
        int State = -1;
    };
    TModeReport Modes[MaxReports];
    size_t ModeCount = 0;
    int CursorStyle = -1;
    int OtherKeys = -1;
    int CursorExpected = 0;
    int CursorCount = 0;
    int CursorRow = 0;
    // The first bytes of the DCS string being read, where it may be a status report.
    static constexpr size_t MaxReportString = 16;
    std::string Report;
    bool InDcs = false;
};

}  // namespace tui
