// The input decoder: key sequences, mouse reports and pastes to classic key and mouse records.
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

#include <picklist/platform/terminal/internal/input_decoder.h>
#include <picklist/platform/terminal/key_codes.h>
#include <picklist/platform/terminal/key_text.h>
#include <picklist/platform/text/cp437.h>

namespace tui {

namespace {

constexpr char Esc = '\x1b';
constexpr std::string_view PasteEnd = "\x1b[201~";

// clang-format off
enum class TNamedKey : uint8_t {
    None, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Enter, Tab, Back, Escape,
};
// clang-format on

// A named key's code by modifier; with several modifiers Ctrl wins over Alt, Alt over Shift.
struct TNamedCodes {
    uint16_t Plain, Shifted, Ctrl, Alt;
};

constexpr TNamedCodes NamedCodes[] = {
    {kbNoKey, kbNoKey, kbNoKey, kbNoKey},
    {kbUp, kbUp, kbCtrlUp, kbAltUp},
    {kbDown, kbDown, kbCtrlDown, kbAltDown},
    {kbLeft, kbLeft, kbCtrlLeft, kbAltLeft},
    {kbRight, kbRight, kbCtrlRight, kbAltRight},
    {kbHome, kbHome, kbCtrlHome, kbAltHome},
    {kbEnd, kbEnd, kbCtrlEnd, kbAltEnd},
    {kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp},
    {kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn},
    {kbIns, kbShiftIns, kbCtrlIns, kbAltIns},
    {kbDel, kbShiftDel, kbCtrlDel, kbAltDel},
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},
    {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},
    {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},
    {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},
    {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},
    {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11},
    {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
    {kbEnter, kbEnter, kbCtrlEnter, kbAltEnter},
    {kbTab, kbShiftTab, kbCtrlTab, kbAltTab},
    {kbBack, kbBack, kbCtrlBack, kbAltBack},
    {kbEsc, kbEsc, kbEsc, kbAltEsc},
};

// A key before it has its classic code: a character (Key None) or a named key, and the
// modifiers as kbShift / kbCtrlShift / kbAltShift bits.
struct TStroke {
    char32_t Ch = 0;
    TNamedKey Key = TNamedKey::None;
    uint8_t Mods = 0;
};

constexpr TStroke Named(TNamedKey Key, uint8_t Mods = 0) {
    return {0, Key, Mods};
}

// Alt+key on the PC: the key's scan code with character 0; the digit row moved to 0x78-0x83.
uint16_t AltCodeOf(uint8_t Scan) {
    const bool DigitRow = Scan >= 0x02 && Scan <= 0x0D;
    return static_cast<uint16_t>((DigitRow ? Scan + 0x76 : Scan) << 8);
}

// Characters whose Ctrl form is a control character (Ctrl+A is 1, Ctrl+[ is 27, ...).
bool HasControlForm(char32_t Ch) {
    return (Ch >= 'a' && Ch <= 'z') || (Ch >= 'A' && Ch <= '_' && Ch != '@');
}

// A character key as a record. A printable ASCII character keeps the PC's Alt and Ctrl codes
// (which type no text); any other character types its text whatever the modifiers.
std::optional<TKeyRecord> ComposeChar(char32_t Ch, uint8_t Mods) {
    const bool Alt = Mods & kbAltShift;
    const bool Ctrl = Mods & kbCtrlShift;
    if (Ch == '@' && Ctrl) Ch = ' ';  // terminals send Ctrl+@ for Ctrl+Space
    if (!IsTextChar(Ch)) return std::nullopt;
    uint16_t Code = KeyCodeOfChar(Ch);
    if (Ch == ' ' && Alt) {
        Code = kbAltSpace;
    } else if (Ch > ' ' && Ch < 0x7F) {
        const uint8_t Scan = ScanCodeOf(static_cast<uint8_t>(Ch));
        if (Alt) {
            Code = AltCodeOf(Scan);
        } else if (Ctrl && HasControlForm(Ch)) {
            Code = static_cast<uint16_t>(Scan << 8 | (Ch & 0x1F));
        }
    }
    TKeyRecord Key{Code, Mods};
    if (Ch >= 0x80 || (Code & 0xFF) >= ' ') Key.Text.Append(Ch);
    return Key;
}

std::optional<TKeyRecord> Compose(const TStroke& S) {
    if (S.Key == TNamedKey::None) return ComposeChar(S.Ch, S.Mods);
    const TNamedCodes& Codes = NamedCodes[static_cast<size_t>(S.Key)];
    uint16_t Code = Codes.Plain;
    if (S.Mods & kbCtrlShift) {
        Code = Codes.Ctrl;
    } else if (S.Mods & kbAltShift) {
        Code = Codes.Alt;
    } else if (S.Mods & kbShift) {
        Code = Codes.Shifted;
    }
    return TKeyRecord{Code, S.Mods};
}

void PushRecord(std::vector<TInputRecord>& Out, const TKeyRecord& Key) {
    TInputRecord R;
    R.What = TInputRecord::Kind::Key;
    R.Key = Key;
    Out.push_back(R);
}

void PushKey(std::vector<TInputRecord>& Out, const TStroke& S) {
    if (std::optional<TKeyRecord> Key = Compose(S)) PushRecord(Out, *Key);
}

// The key of its own that a control code stands for, as a byte or as a reported key number.
TNamedKey ControlKey(int Code) {
    switch (Code) {
        case 0x08:
        case 0x7F:
            return TNamedKey::Back;
        case 0x09:
            return TNamedKey::Tab;
        case 0x0D:
            return TNamedKey::Enter;
        case 0x1B:
            return TNamedKey::Escape;
        default:
            return TNamedKey::None;
    }
}

// A byte below 0x80 as a key: control bytes are their Ctrl keys.
TStroke StrokeOfByte(uint8_t Byte) {
    if (Byte == 0x00) return {' ', TNamedKey::None, kbCtrlShift};
    if (Byte == 0x0A) return Named(TNamedKey::Enter);
    if (const TNamedKey Key = ControlKey(Byte); Key != TNamedKey::None) return Named(Key);
    if (Byte < 0x1B) return {static_cast<char32_t>(Byte | 0x60), TNamedKey::None, kbCtrlShift};
    if (Byte < 0x20) return {static_cast<char32_t>(Byte | 0x40), TNamedKey::None, kbCtrlShift};
    return {Byte};
}

// Keypad keys of the keyboard protocol's private-use range, from KP_0 (57399) on.
constexpr char32_t KeypadFirst = 57399;
// clang-format off
constexpr TStroke KeypadKeys[] = {
    {'0'}, {'1'}, {'2'}, {'3'}, {'4'}, {'5'}, {'6'}, {'7'}, {'8'}, {'9'},
    {'.'}, {'/'}, {'*'}, {'-'}, {'+'}, Named(TNamedKey::Enter), {'='}, {','},
    Named(TNamedKey::Left), Named(TNamedKey::Right), Named(TNamedKey::Up),
    Named(TNamedKey::Down), Named(TNamedKey::PgUp), Named(TNamedKey::PgDn),
    Named(TNamedKey::Home), Named(TNamedKey::End), Named(TNamedKey::Ins), Named(TNamedKey::Del),
};
// clang-format on

// The key of a Unicode key number of a CSI u or modifyOtherKeys report; none for modifier
// keys, other private-use keys and control characters without a key of their own.
std::optional<TStroke> StrokeOfKeyNumber(int Number) {
    if (const TNamedKey Key = ControlKey(Number); Key != TNamedKey::None) return Named(Key);
    const auto Ch = static_cast<char32_t>(Number);
    if (Ch >= KeypadFirst && Ch - KeypadFirst < std::size(KeypadKeys)) {
        return KeypadKeys[Ch - KeypadFirst];
    }
    if (Number < 0x20 || (Ch >= 0xE000 && Ch <= 0xF8FF)) return std::nullopt;
    return TStroke{Ch};
}

// Modifier parameter m of CSI sequences: m - 1 has bit 0 Shift, bit 1 Alt, bit 2 Ctrl.
uint8_t ModsOf(int Param) {
    const int Bits = Param > 1 ? Param - 1 : 0;
    return static_cast<uint8_t>((Bits & 1 ? kbShift : 0) | (Bits & 2 ? kbAltShift : 0) |
                                (Bits & 4 ? kbCtrlShift : 0));
}

// A key that a CSI u or modifyOtherKeys report gives by number, with its modifier parameter,
// the shifted alternate key (-1 when not reported) and the code points of the text it types
// (-1 where not reported; empty when there is no text parameter). A character key types the
// reported text when its first code point is a text character, else a Shift-only printable
// gives the character it types.
void PushReportedKey(std::vector<TInputRecord>& Out, int Number, int ModsParam, int Shifted,
                     std::span<const int> Text) {
    std::optional<TStroke> S = StrokeOfKeyNumber(Number);
    if (!S) return;
    S->Mods = ModsOf(ModsParam);
    const bool HasText = !Text.empty() && Text[0] >= 0 && IsTextChar(char32_t(Text[0]));
    if (S->Key == TNamedKey::None) {
        if (HasText) {
            S->Ch = static_cast<char32_t>(Text[0]);
        } else if ((S->Mods & kbShift) && Shifted >= ' ') {
            S->Ch = static_cast<char32_t>(Shifted);
        } else if ((S->Mods & kbShift) && S->Ch < 0x80) {
            S->Ch = ShiftedCharOf(static_cast<uint8_t>(S->Ch));
        }
    }
    std::optional<TKeyRecord> Key = Compose(*S);
    if (!Key) return;
    if (HasText && !Key->Text.Empty()) {
        for (int Ch : Text.subspan(1)) {
            if (Ch >= 0) Key->Text.Append(static_cast<char32_t>(Ch));
        }
    }
    PushRecord(Out, *Key);
}

// The named key of a final byte: CSI 1;m X and SS3 X forms.
TNamedKey LetterKey(char Final) {
    switch (Final) {
        case 'A':
            return TNamedKey::Up;
        case 'B':
            return TNamedKey::Down;
        case 'C':
            return TNamedKey::Right;
        case 'D':
            return TNamedKey::Left;
        case 'H':
            return TNamedKey::Home;
        case 'F':
            return TNamedKey::End;
        case 'P':
            return TNamedKey::F1;
        case 'Q':
            return TNamedKey::F2;
        case 'R':
            return TNamedKey::F3;
        case 'S':
            return TNamedKey::F4;
        case 'Z':
            return TNamedKey::Tab;
        default:
            return TNamedKey::None;
    }
}

// The named key of CSI n ~ (VT220, xterm and Linux console numbers).
TNamedKey TildeKey(int Number) {
    using enum TNamedKey;
    // clang-format off
    constexpr TNamedKey Keys[] = {
        None, Home, Ins, Del, End, PgUp, PgDn, Home, End, None, None,
        F1, F2, F3, F4, F5, None, F6, F7, F8, F9, F10, None, F11, F12,
    };
    // clang-format on
    return Number >= 0 && Number < static_cast<int>(std::size(Keys)) ? Keys[Number] : None;
}

// A mouse report's button code (low bits button, +4/+8/+16 Shift/Alt/Ctrl, +32 motion,
// +64 wheel) as a record; none for horizontal wheels and extra buttons.
std::optional<TMouseRecord> MouseOf(int Code, int X, int Y, bool Released) {
    if (Code < 0) return std::nullopt;
    TMouseRecord M;
    M.X = std::max(X, 0);
    M.Y = std::max(Y, 0);
    M.Shift = static_cast<uint8_t>((Code & 4 ? kbShift : 0) | (Code & 8 ? kbAltShift : 0) |
                                   (Code & 16 ? kbCtrlShift : 0));
    const int Button = Code & 3;
    if (Code & 128) return std::nullopt;
    if (Code & 64) {
        if (Released || Button > 1) return std::nullopt;
        M.What = Button == 0 ? TMouseRecord::WheelUp : TMouseRecord::WheelDown;
    } else if (Code & 32) {
        M.What = TMouseRecord::Move;
    } else if (Button == 3) {
        M.What = TMouseRecord::Release;  // X10: some button went up, which one is unknown
    } else {
        constexpr uint8_t Buttons[] = {1, 4, 2};
        M.What = Released ? TMouseRecord::Release : TMouseRecord::Press;
        M.Button = Buttons[Button];
    }
    return M;
}

void PushMouse(std::vector<TInputRecord>& Out, std::optional<TMouseRecord> Mouse) {
    if (!Mouse) return;
    TInputRecord R;
    R.What = TInputRecord::Kind::Mouse;
    R.Mouse = *Mouse;
    Out.push_back(R);
}

// What becomes of a byte that starts no valid UTF-8 character.
enum class TInvalid : bool { Drop, Replace };

// Appends the character at the start of In, with Mods; returns the bytes used, 0 when the
// character is incomplete. An invalid byte is used up, dropped or typed as U+FFFD.
size_t StepUtf8(std::string_view In, uint8_t Mods, TInvalid Invalid,
                std::vector<TInputRecord>& Out) {
    const TUtf8Char C = DecodeUtf8(In);
    if (C.Status == TUtf8Char::Partial) return 0;
    if (C.Status == TUtf8Char::Ok) {
        PushKey(Out, {C.Ch, TNamedKey::None, Mods});
    } else if (Invalid == TInvalid::Replace) {
        PushKey(Out, {0xFFFD, TNamedKey::None, Mods});
    }
    return C.Length;
}

}  // namespace

// The parameters of one CSI sequence, e.g. "<0;12;5" with final 'M'.
struct TInputDecoder::TCsi {
    static constexpr int MaxParams = 4;
    static constexpr int MaxSubs = 3;
    static constexpr int MaxValue = 1000000;

    char Prefix = 0;  // one of < = > ? before the parameters, else 0
    char Final = 0;
    char Intermediate = 0;  // one byte between the parameters and the final byte, else 0
    bool Broken = false;    // other intermediates, a misplaced prefix or too many parameters
    int Count = 1;
    int Values[MaxParams][MaxSubs];  // -1 where omitted

    TCsi(std::string_view Body, char AFinal) : Final(AFinal) {
        for (auto& Subs : Values) std::fill(std::begin(Subs), std::end(Subs), -1);
        if (!Body.empty() && Body[0] >= '<' && Body[0] <= '?') {
            Prefix = Body[0];
            Body.remove_prefix(1);
        }
        int Sub = 0;
        for (char C : Body) {
            if (C >= '0' && C <= '9') {
                if (Sub == MaxSubs) continue;  // sub-parameters past the last are ignored
                int& V = Values[Count - 1][Sub];
                V = std::min((V < 0 ? 0 : V * 10) + (C - '0'), MaxValue);
            } else if (C == ';' && Count < MaxParams) {
                ++Count;
                Sub = 0;
            } else if (C == ':') {
                Sub = std::min(Sub + 1, MaxSubs);
            } else if (C >= 0x20 && C <= 0x2F && Intermediate == 0) {
                Intermediate = C;
            } else {
                Broken = true;
            }
            if (Intermediate != 0 && C != Intermediate) Broken = true;
        }
    }

    int Param(int I, int Sub = 0) const { return I < Count ? Values[I][Sub] : -1; }
    // The sub-parameters of parameter I; empty when there is no parameter I.
    std::span<const int> Subs(int I) const {
        return I < Count ? std::span<const int>(Values[I]) : std::span<const int>();
    }
};

void TInputDecoder::Feed(std::string_view Bytes, std::vector<TInputRecord>& Out) {
    std::string_view Rest = Bytes;
    if (!Held.empty()) {
        Held.append(Bytes);
        Rest = Held;
    }
    while (!Rest.empty()) {
        if (Skipping) {
            Rest.remove_prefix(SkipOverlong(Rest));
            continue;
        }
        if (InString) {
            const size_t Dropped = SkipString(Rest);
            if (Dropped == 0 && InString) break;
            Rest.remove_prefix(Dropped);
            continue;
        }
        const size_t Used = Pasting ? StepPaste(Rest, Out) : Step(Rest, Out);
        if (Used == 0) break;
        Rest.remove_prefix(Used);
    }
    Held = std::string(Rest);
}

bool TInputDecoder::Pending() const {
    return !Held.empty() || Skipping || InString || Pasting;
}

void TInputDecoder::Timeout(std::vector<TInputRecord>& Out) {
    if (!Pasting && !InString && !Held.empty() && Held[0] == Esc) {
        constexpr std::string_view AltKeys = "[O]P";  // their ESC-prefixed forms start more
        if (Held.size() == 1) {
            PushKey(Out, Named(TNamedKey::Escape));
        } else if (Held.size() == 2 && AltKeys.find(Held[1]) != std::string_view::npos) {
            PushKey(Out, {static_cast<char32_t>(Held[1]), TNamedKey::None, kbAltShift});
        }
    }
    Held.clear();
    Skipping = false;
    InString = false;
    Pasting = false;
}

size_t TInputDecoder::Step(std::string_view In, std::vector<TInputRecord>& Out) {
    const auto Byte = static_cast<uint8_t>(In[0]);
    if (Byte == Esc) return StepEscape(In, Out);
    if (Byte >= 0x80) return StepUtf8(In, 0, TInvalid::Drop, Out);
    PushKey(Out, StrokeOfByte(Byte));
    return 1;
}

size_t TInputDecoder::StepEscape(std::string_view In, std::vector<TInputRecord>& Out) {
    if (In.size() < 2) return 0;
    const auto Next = static_cast<uint8_t>(In[1]);
    if (Next == '[') return StepCsi(In, Out);
    if (Next == Esc) {
        PushKey(Out, Named(TNamedKey::Escape));
        return 1;
    }
    if (Next >= 0x80) {
        const size_t Used = StepUtf8(In.substr(1), kbAltShift, TInvalid::Drop, Out);
        return Used == 0 ? 0 : Used + 1;
    }
    if (Next == ']' || Next == 'P') {  // an OSC or DCS string, or Alt+] / Alt+P alone
        if (In.size() < 3) return 0;
        InString = true;
        InDcs = Next == 'P';
        Report.clear();
        return 2;
    }
    if (Next == 'O') {
        if (In.size() < 3) return 0;
        const TNamedKey Key = In[2] == 'Z' ? TNamedKey::None : LetterKey(In[2]);
        if (Key != TNamedKey::None) {
            PushKey(Out, Named(Key));
            return 3;
        }
    }
    TStroke S = StrokeOfByte(Next);
    S.Mods |= kbAltShift;
    PushKey(Out, S);
    return 2;
}

size_t TInputDecoder::StepCsi(std::string_view In, std::vector<TInputRecord>& Out) {
    if (In.size() < 3) return 0;
    if (In[2] == '[') {  // Linux console F1-F5: ESC [ [ A .. E
        if (In.size() < 4) return 0;
        if (In[3] >= 'A' && In[3] <= 'E') {
            const int Key = static_cast<int>(TNamedKey::F1) + In[3] - 'A';
            PushKey(Out, Named(static_cast<TNamedKey>(Key)));
        }
        return In[3] >= ' ' && In[3] < 0x7F ? 4 : 3;
    }
    if (In[2] == 'M') {  // X10 mouse: ESC [ M and three bytes, each value + 32
        if (In.size() < 6) return 0;
        const auto Byte = [&In](size_t I) { return static_cast<int>(static_cast<uint8_t>(In[I])); };
        if (Byte(3) >= 32) PushMouse(Out, MouseOf(Byte(3) - 32, Byte(4) - 33, Byte(5) - 33, false));
        return 6;
    }
    for (size_t I = 2; I < std::min(In.size(), MaxSequence); ++I) {
        const auto C = static_cast<uint8_t>(In[I]);
        if (C >= 0x40 && C <= 0x7E) {
            DispatchCsi(TCsi(In.substr(2, I - 2), static_cast<char>(C)), Out);
            return I + 1;
        }
        if (C < 0x20 || C > 0x3F) return I;  // broken off: drop what came so far
    }
    if (In.size() < MaxSequence) return 0;
    Skipping = true;
    return MaxSequence;
}

size_t TInputDecoder::StepPaste(std::string_view In, std::vector<TInputRecord>& Out) {
    const auto Byte = static_cast<uint8_t>(In[0]);
    const bool AfterCr = std::exchange(PasteAfterCr, Byte == '\r');
    if (Byte == Esc) {
        const size_t Common = std::min(In.size(), PasteEnd.size());
        if (In.substr(0, Common) != PasteEnd.substr(0, Common)) return 1;  // a pasted ESC
        if (Common < PasteEnd.size()) return 0;
        Pasting = false;
        return PasteEnd.size();
    }
    if (Byte >= 0x80) return StepUtf8(In, 0, TInvalid::Replace, Out);
    if (Byte == '\r' || (Byte == '\n' && !AfterCr)) {
        PushKey(Out, Named(TNamedKey::Enter));
    } else if (Byte == '\t' || (Byte >= ' ' && Byte != 0x7F)) {
        PushKey(Out, StrokeOfByte(Byte));
    }
    return 1;
}

size_t TInputDecoder::SkipOverlong(std::string_view In) {
    size_t I = 0;
    while (I < In.size() && In[I] >= 0x20 && In[I] <= 0x3F) ++I;
    if (I == In.size()) return I;
    Skipping = false;
    return In[I] >= 0x40 && In[I] <= 0x7E ? I + 1 : I;
}

size_t TInputDecoder::SkipString(std::string_view In) {
    constexpr char Bell = '\x07', Cancel = '\x18', Substitute = '\x1a';
    const size_t End = In.find_first_of(std::string_view("\x07\x18\x1a\x1b", 4));
    if (InDcs) {
        const size_t Body = std::min(End, In.size());
        Report.append(In.substr(0, std::min(Body, MaxReportString - Report.size())));
    }
    if (End == std::string_view::npos) return In.size();
    if (In[End] == Bell || In[End] == Cancel || In[End] == Substitute) {
        InString = false;
        if (In[End] == Bell) EndString();
        return End + 1;
    }
    if (End + 1 == In.size()) return End;  // ESC: the string terminator, or another sequence
    InString = false;
    if (In[End + 1] != '\\') return End;
    EndString();
    return End + 2;
}

// A DCS string that ended with its terminator: the cursor style's status report is kept.
void TInputDecoder::EndString() {
    constexpr std::string_view Start = "1$r", End = " q";
    const std::string_view Body = Report;
    if (!InDcs || Body.size() < Start.size() + End.size() || !Body.starts_with(Start) ||
        !Body.ends_with(End)) {
        return;
    }
    const std::string_view Digits = Body.substr(Start.size(), Body.size() - 5);
    if (Digits.empty() || Digits.size() > 2 ||
        !std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; })) {
        return;
    }
    CursorStyle = std::stoi(std::string(Digits));
}

int TInputDecoder::ModeReport(int Mode) const {
    for (size_t I = 0; I < ModeCount; ++I) {
        if (Modes[I].Mode == Mode) return Modes[I].State;
    }
    return -1;
}

// Answers about the terminal's state and type.
void TInputDecoder::DispatchReport(const TCsi& Csi) {
    if (Csi.Prefix == '?' && Csi.Intermediate == '$' && Csi.Final == 'y') {
        const int Mode = Csi.Param(0);
        const int State = Csi.Param(1);
        if (Mode < 0 || State < 0 || State > 4) return;
        size_t I = 0;
        while (I < ModeCount && Modes[I].Mode != Mode) ++I;
        if (I == MaxReports) return;
        ModeCount = std::max(ModeCount, I + 1);
        Modes[I] = {Mode, State};
    } else if (Csi.Intermediate != 0) {
        return;
    } else if (Csi.Prefix == '?') {
        Kitty = Kitty || Csi.Final == 'u';
        Attributes = Attributes || Csi.Final == 'c';
    } else if (Csi.Final == 'c') {
        Type = Csi.Param(0);
    } else if (Csi.Final == 'm' && Csi.Param(0) == 4) {
        OtherKeys = std::max(Csi.Param(1), 0);
    }
}

void TInputDecoder::DispatchCsi(const TCsi& Csi, std::vector<TInputRecord>& Out) {
    if (Csi.Broken) return;
    if (Csi.Prefix == '?' || Csi.Prefix == '>' || Csi.Intermediate != 0) {
        DispatchReport(Csi);
    } else if (Csi.Prefix == '<') {
        if (Csi.Final == 'M' || Csi.Final == 'm') {
            PushMouse(Out,
                      MouseOf(Csi.Param(0), Csi.Param(1) - 1, Csi.Param(2) - 1, Csi.Final == 'm'));
        }
    } else if (Csi.Prefix != 0) {
        return;
    } else if (Csi.Final == '~') {
        DispatchTilde(Csi, Out);
    } else if (Csi.Final == '^' || Csi.Final == '@') {
        // rxvt's keys of the tilde form with Ctrl (^) or Ctrl and Shift (@) in the final byte.
        if (const TNamedKey Key = TildeKey(Csi.Param(0)); Key != TNamedKey::None) {
            const uint8_t Shift = Csi.Final == '@' ? kbShift : 0;
            PushKey(Out, Named(Key, static_cast<uint8_t>(kbCtrlShift | Shift)));
        }
    } else if (Csi.Final == 'u') {
        // CSI key[:shifted[:base]] ; mods[:event] ; text u, event 3 being a release.
        if (Csi.Param(1, 1) == 3) return;
        PushReportedKey(Out, Csi.Param(0), Csi.Param(1), Csi.Param(0, 1), Csi.Subs(2));
    } else if (const TNamedKey Key = LetterKey(Csi.Final); Key != TNamedKey::None) {
        // Below row 1 a report, asked for or not.
        if (Csi.Final == 'R' && (TakeCursorReport(Csi) || Csi.Param(0) > 1)) return;
        const uint8_t Mods = ModsOf(Csi.Param(1));
        PushKey(Out, Named(Key, Csi.Final == 'Z' ? Mods | kbShift : Mods));
    }
}

bool TInputDecoder::TakeCursorReport(const TCsi& Csi) {
    if (Csi.Count != 2 || Csi.Param(0) < 1 || Csi.Param(1) < 1) return false;
    if (Csi.Param(0) == 1 && CursorExpected == 0) return false;
    CursorExpected = std::max(CursorExpected - 1, 0);
    ++CursorCount;
    CursorRow = Csi.Param(0);
    return true;
}

void TInputDecoder::DispatchTilde(const TCsi& Csi, std::vector<TInputRecord>& Out) {
    const int Number = Csi.Param(0);
    if (Number == 200) {
        Pasting = true;
        PasteAfterCr = false;
    } else if (Number == 27) {  // modifyOtherKeys: CSI 27 ; mods ; key ~
        PushReportedKey(Out, Csi.Param(2), Csi.Param(1), -1, {});
    } else if (const TNamedKey Key = TildeKey(Number); Key != TNamedKey::None) {
        PushKey(Out, Named(Key, ModsOf(Csi.Param(1))));
    }
}

}  // namespace tui
