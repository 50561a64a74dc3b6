// Tests of the input decoder on byte sequences that real terminals send.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <picklist/platform/terminal/internal/input_decoder.h>
#include <picklist/platform/terminal/key_codes.h>

namespace tui {

// Feeds the decoder the bytes terminals send and compares the records that come out with expected
// ones. Tables of cases hold bytes and records; Decode passes the bytes in one piece and
// DecodeBytewise one at a time, and both call Timeout if the decoder still waits, which stands for
// a pause in the input. The remaining tests drive Feed, Timeout and the query answers by hand,
// where the order of calls matters. PrintTo makes failures readable; it sits outside the unnamed
// namespace because GoogleTest finds it by argument-dependent lookup in the record's own
// namespace.
static void PrintTo(const TInputRecord& R, std::ostream* Os) {
    if (R.What == TInputRecord::Kind::Key) {
        *Os << "Key{0x" << std::hex << R.Key.KeyCode << ", shift 0x" << int(R.Key.Shift)
            << ", text \"" << R.Key.Text.View() << "\"}" << std::dec;
    } else if (R.What == TInputRecord::Kind::Mouse) {
        *Os << "Mouse{what " << int(R.Mouse.What) << ", button " << int(R.Mouse.Button) << ", "
            << R.Mouse.X << "," << R.Mouse.Y << ", shift 0x" << std::hex << int(R.Mouse.Shift)
            << std::dec << "}";
    } else {
        *Os << "Record{kind " << int(R.What) << "}";
    }
}

namespace {

// A key typing Text (UTF-8), with classic code Code.
TInputRecord Typed(uint16_t Code, std::string_view Text, uint8_t Shift = 0) {
    TInputRecord R;
    R.What = TInputRecord::Kind::Key;
    // Code and text are set apart because they can disagree: a character outside the code page has
    // code 0 and is told from others by its text alone.
    R.Key = {Code, Shift, TKeyText(Text)};
    return R;
}

// A key whose text is its character's glyph when that is printable, as for every key whose
// character the code page has.
TInputRecord Key(uint16_t Code, uint8_t Shift = 0) {
    // Deriving the text from the code keeps the tables short: 0x1E61 expects "a", while a key such
    // as kbUp expects no text.
    return Typed(Code, TKeyText::OfKeyCode(Code).View(), Shift);
}

// X and Y count from 0, though terminals report from 1. Button is 1 for left, 2 for right and 4
// for middle, and 0 where the record names none.
TInputRecord Mouse(TMouseRecord::Action What, uint8_t Button, int X, int Y, uint8_t Shift = 0) {
    TInputRecord R;
    R.What = TInputRecord::Kind::Mouse;
    R.Mouse = {What, Button, X, Y, Shift};
    return R;
}

using Records = std::vector<TInputRecord>;

// Feeds the bytes at once, then reports quiet input if the decoder still waits.
Records Decode(TInputDecoder& D, std::string_view Bytes) {
    Records Out;
    // The decoder belongs to the caller, so what it has learned from one call, such as a reported
    // terminal type, is still there in the next.
    D.Feed(Bytes, Out);
    // A lone ESC or ESC [ is decided only by the pause that follows; without this call those keys
    // would never appear in Out.
    if (D.Pending()) D.Timeout(Out);
    return Out;
}

// Gives the decoder a cut at every possible place. Timeout comes only after the last byte, so the
// gaps between bytes never count as a pause, and a sequence has to be carried over from one Feed
// to the next.
Records DecodeBytewise(std::string_view Bytes) {
    TInputDecoder D;
    Records Out;
    for (char C : Bytes) D.Feed(std::string_view(&C, 1), Out);
    if (D.Pending()) D.Timeout(Out);
    return Out;
}

// kbCtrlShift is the bit for the Ctrl key alone, and kbAltShift that for Alt; Ctrl and Shift held
// together are written Ctrl | Shift.
constexpr uint8_t Ctrl = kbCtrlShift;
constexpr uint8_t Alt = kbAltShift;
constexpr uint8_t Shift = kbShift;

struct TCase {
    const char* Name;
    // A view carries its own length, but one made from a plain literal stops at the first zero
    // byte. Cases that contain byte 0 therefore need the sv suffix.
    std::string_view Bytes;
    // An empty list means that the bytes are swallowed without any record.
    Records Expected;
};

using namespace std::string_view_literals;

// Each case runs both whole and byte by byte, so its result may not depend on how the input is
// cut. In the xterm and kitty forms the modifier parameter is 1 plus a sum of bits, Shift 1, Alt
// 2, Ctrl 4: CSI 1;6D has 6 - 1 = 5, Ctrl and Shift. Caps Lock is 64, so 65 leaves no modifier.
// With Ctrl and Alt both held, the Alt code wins. Digits after \x1b are written as \x31, because a
// hex escape would otherwise take the digit into itself.
const TCase KeyCases[] = {
    // Plain bytes.
    {"space", " ", {Key(kbSpace)}},
    {"letter", "a", {Key(0x1E61)}},
    {"capital", "A", {Key(0x1E41)}},
    {"digit and punctuation", "1/", {Key(0x0231), Key(0x352F)}},
    {"enter as CR and LF", "\r\n", {Key(kbEnter), Key(kbEnter)}},
    {"tab", "\t", {Key(kbTab)}},
    {"backspace as DEL and BS", "\x7f\x08", {Key(kbBack), Key(kbBack)}},
    {"ctrl+space is byte 0", "\0"sv, {Key(kbSpace, Ctrl)}},
    {"ctrl letters", "\x01\x03\x1a", {Key(kbCtrlA, Ctrl), Key(kbCtrlC, Ctrl), Key(kbCtrlZ, Ctrl)}},
    {"ctrl+backslash", "\x1c", {Key(0x2B1C, Ctrl)}},
    // ESC-prefixed Alt keys (tmux, xterm with meta sending escape).
    {"alt+x", "\x1bx", {Key(kbAltX, Alt)}},
    {"alt+space", "\x1b ", {Key(kbAltSpace, Alt)}},
    {"alt+ctrl+space", "\x1b\0"sv, {Key(kbAltSpace, Alt | Ctrl)}},
    {"alt digits",
     "\x1b\x31\x1b\x30\x1b-",
     {Key(kbAlt1, Alt), Key(kbAlt0, Alt), Key(kbAltMinus, Alt)}},
    {"alt+enter", "\x1b\r", {Key(kbAltEnter, Alt)}},
    {"alt+o is no SS3", "\x1bOx", {Key(kbAltO, Alt), Key(0x2D78)}},
    {"esc esc", "\x1b\x1b", {Key(kbEsc), Key(kbEsc)}},
    // Cursor and function keys: CSI, SS3 and Linux console forms.
    {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {Key(kbUp), Key(kbDown), Key(kbRight), Key(kbLeft)}},
    {"ss3 arrows", "\x1bOA\x1bOD", {Key(kbUp), Key(kbLeft)}},
    {"home end", "\x1b[H\x1bOF\x1b[1~\x1b[4~", {Key(kbHome), Key(kbEnd), Key(kbHome), Key(kbEnd)}},
    {"editing keys",
     "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {Key(kbIns), Key(kbDel), Key(kbPgUp), Key(kbPgDn)}},
    {"f1 f3 ss3", "\x1bOP\x1bOR", {Key(kbF1), Key(kbF3)}},
    {"f3 as bare CSI R", "\x1b[R", {Key(kbF3)}},
    {"f5 f10 f11 f12",
     "\x1b[15~\x1b[21~\x1b[23~\x1b[24~",
     {Key(kbF5), Key(kbF10), Key(kbF11), Key(kbF12)}},
    {"linux console f1 f5", "\x1b[[A\x1b[[E", {Key(kbF1), Key(kbF5)}},
    {"shift+tab", "\x1b[Z", {Key(kbShiftTab, Shift)}},
    // Modified cursor and function keys.
    {"shift+up", "\x1b[1;2A", {Key(kbUp, Shift)}},
    {"ctrl+left right", "\x1b[1;5D\x1b[1;5C", {Key(kbCtrlLeft, Ctrl), Key(kbCtrlRight, Ctrl)}},
    {"ctrl+shift+left", "\x1b[1;6D", {Key(kbCtrlLeft, Ctrl | Shift)}},
    {"alt+down", "\x1b[1;3B", {Key(kbAltDown, Alt)}},
    {"ctrl+home end", "\x1b[1;5H\x1b[1;5F", {Key(kbCtrlHome, Ctrl), Key(kbCtrlEnd, Ctrl)}},
    {"ctrl+pgup pgdn", "\x1b[5;5~\x1b[6;5~", {Key(kbCtrlPgUp, Ctrl), Key(kbCtrlPgDn, Ctrl)}},
    {"shift+ins ctrl+del", "\x1b[2;2~\x1b[3;5~", {Key(kbShiftIns, Shift), Key(kbCtrlDel, Ctrl)}},
    {"shift+f1", "\x1b[1;2P", {Key(kbShiftF1, Shift)}},
    {"shift+f3 kitty", "\x1b[13;2~", {Key(kbShiftF3, Shift)}},
    {"ctrl+f10 alt+f10", "\x1b[21;5~\x1b[21;3~", {Key(kbCtrlF10, Ctrl), Key(kbAltF10, Alt)}},
    {"shift+f12", "\x1b[24;2~", {Key(kbShiftF12, Shift)}},
    {"rxvt ctrl+pgup pgdn", "\x1b[5^\x1b[6^", {Key(kbCtrlPgUp, Ctrl), Key(kbCtrlPgDn, Ctrl)}},
    {"rxvt ctrl+shift+del", "\x1b[3@", {Key(kbCtrlDel, Ctrl | Shift)}},
    // xterm modifyOtherKeys level 2.
    {"mok ctrl+space", "\x1b[27;5;32~", {Key(kbSpace, Ctrl)}},
    {"mok alt+space", "\x1b[27;3;32~", {Key(kbAltSpace, Alt)}},
    {"mok alt+shift+space", "\x1b[27;4;32~", {Key(kbAltSpace, Alt | Shift)}},
    {"mok shift+space", "\x1b[27;2;32~", {Key(kbSpace, Shift)}},
    {"mok ctrl+shift+space", "\x1b[27;6;32~", {Key(kbSpace, Ctrl | Shift)}},
    {"mok alt+x", "\x1b[27;3;120~", {Key(kbAltX, Alt)}},
    {"mok shift+q", "\x1b[27;2;81~", {Key(0x1051, Shift)}},
    {"mok ctrl+enter", "\x1b[27;5;13~", {Key(kbCtrlEnter, Ctrl)}},
    // kitty keyboard protocol.
    {"kitty space", "\x1b[32;;32u", {Key(kbSpace)}},
    {"kitty ctrl+space", "\x1b[32;5u", {Key(kbSpace, Ctrl)}},
    {"kitty alt+space", "\x1b[32;3u", {Key(kbAltSpace, Alt)}},
    {"kitty shift+space", "\x1b[32;2;32u", {Key(kbSpace, Shift)}},
    {"kitty ctrl+shift+space", "\x1b[32;6u", {Key(kbSpace, Ctrl | Shift)}},
    {"kitty ctrl+alt+space", "\x1b[32;7u", {Key(kbAltSpace, Ctrl | Alt)}},
    {"kitty alt+shift+space", "\x1b[32;4u", {Key(kbAltSpace, Alt | Shift)}},
    {"kitty alt+x", "\x1b[120;3u", {Key(kbAltX, Alt)}},
    {"kitty shift+q with text", "\x1b[113;2;81u", {Key(0x1051, Shift)}},
    {"kitty shift+q alternate key", "\x1b[113:81;2u", {Key(0x1051, Shift)}},
    {"kitty shift+1 without text", "\x1b[49;2u", {Key(0x0221, Shift)}},
    {"kitty ctrl+a", "\x1b[97;5u", {Key(kbCtrlA, Ctrl)}},
    {"kitty caps lock bit ignored", "\x1b[97;65;65u", {Key(0x1E41)}},
    {"kitty enter tab backspace esc",
     "\x1b[13u\x1b[9u\x1b[127u\x1b[27u",
     {Key(kbEnter), Key(kbTab), Key(kbBack), Key(kbEsc)}},
    {"kitty shift+tab", "\x1b[9;2u", {Key(kbShiftTab, Shift)}},
    {"kitty f1 f2 f4 ctrl+f1",
     "\x1b[P\x1b[Q\x1b[S\x1b[1;5P",
     {Key(kbF1), Key(kbF2), Key(kbF4), Key(kbCtrlF1, Ctrl)}},
    {"kitty keypad enter", "\x1b[57414u", {Key(kbEnter)}},
    {"kitty modifier presses", "\x1b[57441u\x1b[57442;5u", {}},
    {"kitty release", "\x1b[97;1:3u", {}},
    // tmux extended keys.
    {"tmux shift+space", "\x1b[32;2u", {Key(kbSpace, Shift)}},
    {"tmux ctrl+shift+space", "\x1b[64;6u", {Key(kbSpace, Ctrl | Shift)}},
    {"tmux shift+q", "\x1b[81;2u", {Key(0x1051, Shift)}},
    // UTF-8.
    {"utf-8 in the code page", "\xc3\xa9\xe2\x96\x91", {Key(0x0082), Key(0x00B0)}},
    {"utf-8 outside the code page", "\xe2\x82\xacz", {Typed(0, "€"), Key(0x2C7A)}},
    {"alt+utf-8", "\x1b\xc3\xa9", {Key(0x0082, Alt)}},
    {"invalid utf-8", "\xff\xc0\x80\xed\xa0\x80z", {Key(0x2C7A)}},
    {"cut utf-8 before a key", "\xe4\xb8z", {Key(0x2C7A)}},
    {"characters outside the code page type their text",
     "Ж中😀",
     {Typed(0, "Ж"), Typed(0, "中"), Typed(0, "😀")}},
    {"a combining mark is a key of its own", "e\xcc\x81", {Key(0x1265), Typed(0, "\u0301")}},
    {"a format character", "\xe2\x80\x8d", {Typed(0, "\u200D")}},
    {"c1 controls dropped", "\xc2\x85\xc2\x9bz", {Key(0x2C7A)}},
    {"glyphs of control codes type no control code", "☺⌂", {Typed(0, "☺"), Typed(0, "⌂")}},
    {"alt+cyrillic", "\x1bЖ", {Typed(0, "Ж", Alt)}},
    {"kitty cyrillic with text", "\x1b[1078:1046;2;1046u", {Typed(0, "Ж", Shift)}},
    {"kitty text of several code points", "\x1b[101;;101:769u", {Typed(0x1265, "e\u0301")}},
    {"kitty sub-parameters past the third ignored",
     "\x1b[97;;97:98:99:100:101u",
     {Typed(0x1E61, "abc")}},
    {"kitty text that is no character ignored",
     "\x1b[97;;55296u\x1b[97;;7u\x1b[97;;155u",
     {Key(0x1E61), Key(0x1E61), Key(0x1E61)}},
    {"kitty key numbers that are no character", "\x1b[55296u\x1b[133u", {}},
    // Timeouts: a lone ESC, ESC [ and a partial sequence.
    {"lone esc", "\x1b", {Key(kbEsc)}},
    {"alt+[ after quiet", "\x1b[", {Key(0x1A00, Alt)}},
    {"partial sequence after quiet", "\x1b[1;5", {}},
    {"partial utf-8 after quiet", "a\xc3", {Key(0x1E61)}},
    // Answers to queries and things never asked for.
    {"keyboard protocol and device attributes answers", "\x1b[?9u\x1b[?62;22c", {}},
    {"secondary attributes and mode report", "\x1b[>41;379;0c\x1b[?2004;1$y", {}},
    {"cursor position report", "\x1b[12;40R", {}},
    // xterm's modified F1 .. F4 end like a cursor report on row 1: CSI 1 ; modifier P .. S.
    {"alt+f3 and ctrl+f3 beside a cursor report",
     "\x1b[1;3R\x1b[2;1R\x1b[1;5R",
     {Key(kbAltF3, Alt), Key(kbCtrlF3, Ctrl)}},
    {"modified f1 f2 f4",
     "\x1b[1;3P\x1b[1;5Q\x1b[1;2S",
     {Key(kbAltF1, Alt), Key(kbCtrlF2, Ctrl), Key(kbShiftF4, Shift)}},
    {"unknown sequences", "\x1b[99~\x1b[5x\x1b[1;2;3;4;5A", {}},
    {"broken sequence", "\x1b[1\x1b[A", {Key(kbUp)}},
    {"sequence broken by a control byte", "\x1b[1\rx", {Key(kbEnter), Key(0x2D78)}},
    // OSC and DCS strings are dropped to their end; alone, their introducers are Alt keys.
    {"osc string ended by bel", "\x1b]0;title\x07x", {Key(0x2D78)}},
    {"osc string ended by st", "\x1b]11;rgb:0/0/0\x1b\\x", {Key(0x2D78)}},
    {"dcs string", "\x1bP1$r0;1m\x1b\\x", {Key(0x2D78)}},
    {"string cancelled", "\x1b]0;a\x18x\x1bPq\x1ax", {Key(0x2D78), Key(0x2D78)}},
    {"string broken by a sequence", "\x1b]0;a\x1b[A", {Key(kbUp)}},
    {"keys right after an unterminated string",
     "\x1b]0;a\x1bOQ\x1b]2;b\x1bx",
     {Key(kbF2), Key(kbAltX, Alt)}},
    {"alt+] after quiet", "\x1b]", {Key(0x1B00, Alt)}},
    {"alt+p after quiet", "\x1bP", {Key(0x1900, Alt)}},
};

TEST(InputDecoder, DecodesTerminalKeySequences) {
    for (const TCase& C : KeyCases) {
        SCOPED_TRACE(C.Name);
        // A new decoder for each case, so that an unfinished sequence or a stored report cannot
        // reach the next one.
        TInputDecoder D;
        EXPECT_EQ(Decode(D, C.Bytes), C.Expected);
        // Timeout has to leave the decoder idle even after half a sequence, such as CSI 1;5
        // without its final byte.
        EXPECT_FALSE(D.Pending());
    }
}

// Ctrl+Left, for instance, arrives here in six feeds. Reporting Esc after the first of them, or
// forgetting the parameters between feeds, would change the records.
TEST(InputDecoder, SplitInputGivesTheSameRecords) {
    for (const TCase& C : KeyCases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(DecodeBytewise(C.Bytes), C.Expected);
    }
}

TEST(InputDecoder, EscWaitsForTimeoutAndDoesNotJoinTheNextKey) {
    TInputDecoder D;
    Records Out;
    // ESC may be the start of a longer sequence, so it is held back and gives no record yet.
    D.Feed("\x1b", Out);
    EXPECT_TRUE(Out.empty());
    EXPECT_TRUE(D.Pending());
    D.Timeout(Out);
    EXPECT_FALSE(D.Pending());
    // Without the Timeout before it, this x would complete ESC x, which is Alt+X.
    D.Feed("x", Out);
    EXPECT_EQ(Out, (Records{Key(kbEsc), Key(0x2D78)}));
}

TEST(InputDecoder, ReportsTheTerminalsAnswers) {
    TInputDecoder D;
    EXPECT_FALSE(D.KittyReported());
    Decode(D, "\x1b[?62;22c");
    // An answer to the device attributes query says nothing about the kitty protocol, though both
    // begin with CSI ?.
    EXPECT_FALSE(D.KittyReported());
    // Flags of 0 still count: that the terminal answers at all shows that it knows the protocol.
    Decode(D, "\x1b[?0u");
    EXPECT_TRUE(D.KittyReported());
    // -1 stands for no answer so far. The first parameter of the CSI > ... c answer then becomes
    // the type, and a later answer replaces it.
    EXPECT_EQ(D.TerminalType(), -1);
    EXPECT_TRUE(Decode(D, "\x1b[>83;40900;0c").empty()) << "GNU screen";
    EXPECT_EQ(D.TerminalType(), 83);
    Decode(D, "\x1b[>84;0;0c");
    EXPECT_EQ(D.TerminalType(), 84);
}

// A report on row 1 is one only when asked for: unasked, CSI 1 ; 5 R is Ctrl+F3.
TEST(InputDecoder, TakesTheCursorReportsItExpects) {
    TInputDecoder D;
    // Row 12 cannot be mistaken for a key, since a modified F3 has 1 as its first parameter. The
    // report is taken although nobody announced it.
    EXPECT_TRUE(Decode(D, "\x1b[12;40R").empty());
    EXPECT_EQ(D.CursorReports(), 1);
    EXPECT_EQ(D.ReportedRow(), 12);
    // Announces a single report. The next CSI 1;5R is read as row 1, and the same bytes after it
    // are a key again: 5 - 1 = 4 is Ctrl, hence Ctrl+F3.
    D.ExpectCursorReport();
    EXPECT_TRUE(Decode(D, "\x1b[1;5R").empty());
    EXPECT_EQ(D.CursorReports(), 2);
    EXPECT_EQ(D.ReportedRow(), 1);
    EXPECT_EQ(Decode(D, "\x1b[1;5R"), Records{Key(kbCtrlF3, Ctrl)});
    // The key left the count of reports alone.
    EXPECT_EQ(D.CursorReports(), 2);
}

// The answers about the state before the run: mode reports, the cursor style, the level of
// modifyOtherKeys, and the device attributes that come after them all.
TEST(InputDecoder, KeepsTheReportedStateOfTheTerminal) {
    // Mode 1036 is answered twice, with 1 and then 4, to show which answer is kept.
    const std::string_view Answers =
        "\x1b[?1036;1$y\x1b[?1000;2$y\x1b[?1006;0$y\x1b[?1036;4$y\x1bP1$r2 q\x1b\\\x1b[>4;1m";
    for (bool Bytewise : {false, true}) {
        SCOPED_TRACE(Bytewise ? "byte by byte" : "at once");
        TInputDecoder D;
        EXPECT_EQ(D.ModeReport(1036), -1);
        EXPECT_EQ(D.CursorStyleReport(), -1);
        EXPECT_EQ(D.OtherKeysReport(), -1);
        Records Out;
        // At once, the step is the whole length and the loop runs a single time; byte by byte,
        // each feed gets one character.
        for (size_t At = 0; At < Answers.size(); At += Bytewise ? 1 : Answers.size()) {
            D.Feed(Answers.substr(At, Bytewise ? 1 : Answers.size()), Out);
        }
        // Answers update the decoder's state only; a record here would reach the program as a key
        // nobody pressed.
        EXPECT_TRUE(Out.empty());
        EXPECT_EQ(D.ModeReport(1036), 4) << "the last report";
        EXPECT_EQ(D.ModeReport(1000), 2);
        // An answer of 0 is kept apart from -1, which mode 2004 below still gives because no
        // report named it.
        EXPECT_EQ(D.ModeReport(1006), 0);
        EXPECT_EQ(D.ModeReport(2004), -1);
        EXPECT_EQ(D.CursorStyleReport(), 2);
        EXPECT_EQ(D.OtherKeysReport(), 1);
        // The mode, style and modifyOtherKeys answers do not set this. Only the device attributes
        // do, and as they come last they mark that the other answers are in.
        EXPECT_FALSE(D.AttributesAnswered());
        Decode(D, "\x1b[?62;22c");
        EXPECT_TRUE(D.AttributesAnswered());
    }
    // No valid setting (DCS 0 $ r), other status strings, a level left out.
    TInputDecoder Other;
    Decode(Other, "\x1bP0$r\x1b\\\x1bP1$r0;1m\x1b\\\x1bP1$r12345 q\x1b\\\x1b[>4m");
    // The 12345 q string ends like a cursor style answer, yet it is not taken as a style either.
    EXPECT_EQ(Other.CursorStyleReport(), -1);
    // CSI > 4 m without a level reads as level 0, which differs from the -1 of no answer.
    EXPECT_EQ(Other.OtherKeysReport(), 0);
}

TEST(InputDecoder, DropsOverlongSequenceToItsEnd) {
    // Three times the limit, then a proper final byte. The A belongs to the sequence and must go
    // with it; typed as a letter it would show up as 0x1E41 before the b.
    const std::string Overlong = "\x1b[" + std::string(3 * TInputDecoder::MaxSequence, '1') + "A";
    TInputDecoder D;
    EXPECT_EQ(Decode(D, Overlong + "b"), (Records{Key(0x3062)}));
    // Byte by byte, the decoder has to remember that it is skipping, since no single feed shows it
    // the whole sequence.
    EXPECT_EQ(DecodeBytewise(Overlong + "b"), (Records{Key(0x3062)}));
}

TEST(InputDecoder, QuietInputEndsAnOverlongSequence) {
    TInputDecoder D;
    Records Out;
    // Only parameter bytes and no final byte, so the decoder goes on waiting although it is past
    // its limit.
    D.Feed("\x1b[" + std::string(2 * TInputDecoder::MaxSequence, ';'), Out);
    EXPECT_TRUE(D.Pending());
    // Ends the skipping. Without it the b would be taken for the final byte of the sequence and
    // lost.
    D.Timeout(Out);
    D.Feed("b", Out);
    EXPECT_EQ(Out, (Records{Key(0x3062)}));
}

// However long, an unterminated string is dropped as it comes, until quiet input ends it.
TEST(InputDecoder, DropsAnUnterminatedStringUntilQuietInput) {
    for (std::string Start : {"\x1b]0;", "\x1bP"}) {
        // Leaves out the ESC so that the trace stays printable.
        SCOPED_TRACE(Start.substr(1));
        const std::string Bytes = Start + std::string(100'000, 'x');
        TInputDecoder D;
        Records Out;
        // Feeds of 4095 bytes make the string span many calls; substr shortens the last one to
        // what is left.
        for (size_t At = 0; At < Bytes.size(); At += 4095) {
            D.Feed(std::string_view(Bytes).substr(At, 4095), Out);
        }
        EXPECT_TRUE(D.Pending());
        // Nothing is reported for the dropped string. ESC ] or ESC P alone would give an Alt key
        // at this point, but here more bytes have followed.
        D.Timeout(Out);
        EXPECT_FALSE(D.Pending());
        D.Feed("b", Out);
        EXPECT_EQ(Out, (Records{Key(0x3062)}));
    }
}

// The button number is a sum: the low two bits name the button (0 left, 1 middle, 2 right), 4 is
// Shift, 8 Alt, 16 Ctrl, 32 motion and 64 the wheel, so 24 is Alt with Ctrl. SGR reports write
// numbers in decimal; the older form sends each as one byte with 32 added. There \xff gives column
// 255 - 32 = 223, which is X 222 counted from 0. Its release sends # for 35 - 32 = 3, which names
// no button, hence the expected 0.
const TCase MouseCases[] = {
    {"sgr left press", "\x1b[<0;10;5M", {Mouse(TMouseRecord::Press, 1, 9, 4)}},
    {"sgr left release", "\x1b[<0;10;5m", {Mouse(TMouseRecord::Release, 1, 9, 4)}},
    {"sgr right and middle",
     "\x1b[<2;1;1M\x1b[<1;80;25M",
     {Mouse(TMouseRecord::Press, 2, 0, 0), Mouse(TMouseRecord::Press, 4, 79, 24)}},
    {"sgr drag", "\x1b[<32;11;5M", {Mouse(TMouseRecord::Move, 0, 10, 4)}},
    {"sgr wheel",
     "\x1b[<64;5;6M\x1b[<65;5;6M",
     {Mouse(TMouseRecord::WheelUp, 0, 4, 5), Mouse(TMouseRecord::WheelDown, 0, 4, 5)}},
    {"sgr modifiers",
     "\x1b[<4;1;1M\x1b[<24;1;1M",
     {Mouse(TMouseRecord::Press, 1, 0, 0, Shift), Mouse(TMouseRecord::Press, 1, 0, 0, Alt | Ctrl)}},
    {"sgr horizontal wheel dropped", "\x1b[<66;1;1M", {}},
    {"sgr large coordinates", "\x1b[<0;300;200M", {Mouse(TMouseRecord::Press, 1, 299, 199)}},
    {"x10 press and release",
     "\x1b[M !!\x1b[M#*%",
     {Mouse(TMouseRecord::Press, 1, 0, 0), Mouse(TMouseRecord::Release, 0, 9, 4)}},
    {"x10 drag and wheel",
     "\x1b[M@+&\x1b[Ma!!",
     {Mouse(TMouseRecord::Move, 0, 10, 5), Mouse(TMouseRecord::WheelDown, 0, 0, 0)}},
    {"x10 high column", "\x1b[M \xff!", {Mouse(TMouseRecord::Press, 1, 222, 0)}},
};

TEST(InputDecoder, DecodesMouseReports) {
    for (const TCase& C : MouseCases) {
        SCOPED_TRACE(C.Name);
        TInputDecoder D;
        EXPECT_EQ(Decode(D, C.Bytes), C.Expected);
        // The older reports have three raw bytes after CSI M, and the decoder must wait for all of
        // them even when they come singly.
        EXPECT_EQ(DecodeBytewise(C.Bytes), C.Expected);
    }
}

// Between the paste brackets bytes are text, not commands. CR LF makes one Enter there, though
// typed it makes two. An ESC inside is dropped and the rest of its sequence is typed, so CSI A
// becomes [ and A. Invalid bytes turn into U+FFFD one by one, whereas outside a paste they vanish.
// The literal with \xa0 is split before the b because b is a hex digit and would join the escape.
const TCase PasteCases[] = {
    {"text and line ends",
     "\x1b[200~ab\r\nc\nd\r\x1b[201~",
     {Key(0x1E61), Key(0x3062), Key(kbEnter), Key(0x2E63), Key(kbEnter), Key(0x2064),
      Key(kbEnter)}},
    {"sequences inside are text",
     "\x1b[200~\x1b[A\x1b[201~x",
     {Key(0x1A5B), Key(0x1E41), Key(0x2D78)}},
    {"tab kept, other controls dropped", "\x1b[200~\t\x01\x7f\x1b[201~", {Key(kbTab)}},
    {"utf-8", "\x1b[200~\xc3\xa9\xe2\x82\xac\x1b[201~", {Key(0x0082), Typed(0, "€")}},
    {"keys after the paste", "\x1b[200~a\x1b[201~\x1b[A", {Key(0x1E61), Key(kbUp)}},
    {"text of any script",
     "\x1b[200~Ёж 日本\x1b[201~",
     {Typed(0, "Ё"), Typed(0, "ж"), Key(kbSpace), Typed(0, "日"), Typed(0, "本")}},
    {"each invalid byte is U+FFFD",
     "\x1b[200~a\xff\xed\xa0"
     "b\xe4\xb8\x1b[201~",
     {Key(0x1E61), Typed(0, "\uFFFD"), Typed(0, "\uFFFD"), Typed(0, "\uFFFD"), Key(0x3062),
      Typed(0, "\uFFFD"), Typed(0, "\uFFFD")}},
    {"c1 controls dropped", "\x1b[200~\xc2\x85\xc2\x9b\x1b[201~", {}},
};

TEST(InputDecoder, DecodesBracketedPaste) {
    for (const TCase& C : PasteCases) {
        SCOPED_TRACE(C.Name);
        TInputDecoder D;
        EXPECT_EQ(Decode(D, C.Bytes), C.Expected);
        // Checks among others that a CR and its LF in separate feeds still make one Enter, and
        // that a closing bracket cut into pieces is not typed as text.
        EXPECT_EQ(DecodeBytewise(C.Bytes), C.Expected);
    }
}

TEST(InputDecoder, LargePasteInChunks) {
    std::string Text;
    // Every 80th character is a line end, the first at index 79; the others run through the
    // alphabet.
    for (int I = 0; I < 20000; ++I) Text += I % 80 == 79 ? '\n' : static_cast<char>('a' + I % 26);
    const std::string Bytes = "\x1b[200~" + Text + "\x1b[201~";
    TInputDecoder D;
    Records Out;
    // The paste is 20012 bytes with its brackets, so it takes five feeds, and the decoder has to
    // stay in paste mode between them.
    for (size_t At = 0; At < Bytes.size(); At += 4093) {
        D.Feed(std::string_view(Bytes).substr(At, 4093), Out);
    }
    // The closing bracket alone ends the paste; no Timeout is called here.
    EXPECT_FALSE(D.Pending());
    // One record for each character, none lost or doubled where two feeds meet.
    ASSERT_EQ(Out.size(), Text.size());
    EXPECT_EQ(Out[0], Key(0x1E61));
    EXPECT_EQ(Out[79], Key(kbEnter));
}

TEST(InputDecoder, QuietInputEndsAnUnfinishedPaste) {
    TInputDecoder D;
    Records Out;
    D.Feed("\x1b[200~ab", Out);
    // The text before the pause is in Out already; what the decoder still waits for is the closing
    // bracket.
    EXPECT_TRUE(D.Pending());
    D.Timeout(Out);
    EXPECT_FALSE(D.Pending());
    // Were the paste still open, these bytes would come out as the text [A and not as the Up key.
    D.Feed("\x1b[A", Out);
    EXPECT_EQ(Out, (Records{Key(0x1E61), Key(0x3062), Key(kbUp)}));
}

}  // namespace
}  // namespace tui
