// Terminal modes: the questions at the start and the exit sequence made from the answers.
#include <iterator>

#include <picklist/platform/terminal/internal/terminal_modes.h>

namespace tui {

namespace {

// A private mode that the start changes, the state it takes then and the terminal's default.
struct TMode {
    int Number;
    bool Default;
};

// In the order of the exit: the keys first, the alternate screen last. The cursor's visibility
// and autowrap go back after the screen is cleared.
constexpr TMode Modes[] = {
    {2004, false}, {1006, false}, {1002, false}, {1000, false},
    {1036, false}, {7, true},     {25, true},    {1049, false},
};
constexpr size_t FirstAfterClear = 5;

constexpr std::string_view AllQueries =
    "\x1b[?2004$p\x1b[?1006$p\x1b[?1002$p\x1b[?1000$p\x1b[?1036$p\x1b[?7$p\x1b[?25$p\x1b[?1049$p"
    "\x1b[?4m"
    "\x1bP$q q\x1b\\";
constexpr size_t StatusStringLength = 8;

// DECRPM states: 1 set, 2 reset, 3 always set, 4 always reset; 0 unknown to the terminal.
constexpr int NotRecognised = 0;
bool IsSet(int State) {
    return State == 1 || State == 3;
}

// Appends to a fixed buffer without allocating: async-signal-safe.
class TFixedOut {
public:
    TFixedOut(char* ABuffer, size_t ACapacity) : Buffer(ABuffer), Capacity(ACapacity) {}
    void Add(std::string_view Text) {
        for (char C : Text) {
            if (Size < Capacity) Buffer[Size++] = C;
        }
    }
    void AddNumber(int N) {
        char Digits[12];
        int Count = 0;
        do {
            Digits[Count++] = char('0' + N % 10);
            N /= 10;
        } while (N > 0);
        while (Count > 0) Add(std::string_view(&Digits[--Count], 1));
    }
    size_t Length() const { return Size; }

private:
    char* Buffer;
    size_t Capacity;
    size_t Size = 0;
};

// The sequence that sets the mode back, if any.
void AddMode(TFixedOut& Out, const TMode& Mode, int State) {
    if (State == NotRecognised) return;
    const bool Set = State < 0 ? Mode.Default : IsSet(State);
    Out.Add("\x1b[?");
    Out.AddNumber(Mode.Number);
    Out.Add(Set ? "h" : "l");
}

// The cursor to the first column of the 0-based row.
void AddRowHome(TFixedOut& Out, int Row) {
    Out.Add("\x1b[");
    Out.AddNumber(Row + 1);
    Out.Add("H");
}

void AddClearFrom(TFixedOut& Out, int Row) {
    if (Row > 0) {
        AddRowHome(Out, Row);
        Out.Add("\x1b[J");
    } else {
        Out.Add("\x1b[1;2H\x1b[J\x1b[H\x1b[K");  // from the second column, then the first
    }
}

}  // namespace

std::string_view TTerminalModes::Queries(bool StatusString) {
    return StatusString ? AllQueries : AllQueries.substr(0, AllQueries.size() - StatusStringLength);
}

std::string_view TTerminalModes::ScreenModes() {
    return "\x1b[?1049h\x1b[?25l\x1b[?7l";
}

std::string_view TTerminalModes::BandModes() {
    return "\x1b[?25l\x1b[?7l";
}

std::string_view TTerminalModes::MouseOn() {
    return "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
}

std::string_view TTerminalModes::MouseOff() {
    return "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
}

std::string_view TTerminalModes::KeyModes() {
    return "\x1b[?2004h\x1b[?1036h\x1b[>4;2m";
}

void TTerminalModes::Take(const TInputDecoder& Decoder) {
    for (size_t I = 0; I < std::size(Modes); ++I) {
        States[I] = Decoder.ModeReport(Modes[I].Number);
    }
    CursorStyle = Decoder.CursorStyleReport();
    OtherKeys = Decoder.OtherKeysReport();
}

void TTerminalModes::Forget() {
    for (auto& State : States) State = Unknown;
    CursorStyle = Unknown;
    OtherKeys = Unknown;
}

size_t TTerminalModes::ClearFrom(int Row, char* Buffer) {
    TFixedOut Out(Buffer, ClearCapacity);
    AddClearFrom(Out, Row);
    return Out.Length();
}

size_t TTerminalModes::Exit(char* Buffer, bool PopKeyboard) const {
    TFixedOut Out(Buffer, ExitCapacity);
    if (PopKeyboard) Out.Add("\x1b[<u");
    // modifyOtherKeys at its level before, or at the terminal's own setting.
    Out.Add("\x1b[>4");
    if (const int Level = OtherKeys; Level >= 0) {
        Out.Add(";");
        Out.AddNumber(Level);
    }
    Out.Add("m");
    for (size_t I = 0; I < FirstAfterClear; ++I) AddMode(Out, Modes[I], States[I]);
    // The cursor style before, or the terminal's own.
    Out.Add("\x1b[");
    Out.AddNumber(CursorStyle >= 0 ? int(CursorStyle) : 0);
    Out.Add(" q\x1b[0m");
    const int Top = BandTop;
    if (Top >= 0) {
        AddClearFrom(Out, Top);
        if (const int Anchor = BandAnchor; Anchor >= 0)
            AddRowHome(Out, Anchor);
        else
            Out.Add(
                "\x1b"
                "8");
    } else {
        Out.Add("\x1b[H\x1b[2J");
    }
    for (size_t I = FirstAfterClear; I < std::size(Modes); ++I) {
        if (Top >= 0 && Modes[I].Number == 1049) continue;
        // The alternate screen is always left, unless it was on before.
        AddMode(Out, Modes[I], Modes[I].Number == 1049 && !IsSet(States[I]) ? 2 : int(States[I]));
    }
    return Out.Length();
}

}  // namespace tui
