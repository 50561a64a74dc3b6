// The test kit: the fallback driver and the test screen.
#include <stdexcept>

#include <picklist/platform/terminal/key_text.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/testkit/test_app.h>

namespace tui::test {

bool TTestDriver::Poll(TInputRecord& Out, int TimeoutMs) {
    if (THeadlessDriver::Poll(Out, TimeoutMs)) {
        EmptyPolls = 0;
        return true;
    }
    // Every other empty poll gives the fallback key, so idle passes still happen between.
    FallbackDue = !FallbackDue;
    if (FallbackKey != 0 && !FallbackDue) {
        Out = TInputRecord{};
        Out.What = TInputRecord::Kind::Key;
        Out.Key = {FallbackKey, 0, TKeyText::OfKeyCode(FallbackKey)};
        return true;
    }
    if (++EmptyPolls > 1000000)
        throw std::runtime_error("test input used up: the loop under test never ends");
    return false;
}

TEvent CharEvent(std::string_view Utf8Char) {
    const TUtf8Char C = DecodeUtf8(Utf8Char);
    const uint16_t Code = C.Status == TUtf8Char::Ok ? KeyCodeOfChar(C.Ch) : 0;
    return TEvent::Key(Code, 0, TKeyText(Utf8Char));
}

TTestScreen::TTestScreen(int Cols, int Rows) : Driver(Cols, Rows) {}

const std::map<uint8_t, char>& DefaultLegend() {
    static const std::map<uint8_t, char> Legend = {
        {0x71, 'd'},  // desktop
        {0x70, 'n'},  // menu / status / static text / shadowed button row
        {0x74, 's'},  // menu shortcut
        {0x20, 'g'},  // selected menu entry, button body
        {0x24, 'h'},  // selected menu shortcut
        {0x7F, 'F'},  // dialog frame and interior
        {0x7A, 'i'},  // frame icons
        {0x08, '#'},  // shadow
        {0x2B, 'D'},  // default button
        {0x2F, 'f'},  // focused button / focused list item
        {0x2E, 'k'},  // button shortcut
        {0x1F, 'I'},  // input line
        {0x30, 'l'},  // list normal
        {0x3E, 'S'},  // list selected
        {0x31, '|'},  // list divider
        {0x13, 'b'},  // scroll bar
    };
    return Legend;
}

}  // namespace tui::test
