// A driver without a terminal for tests: an in-memory screen, scripted input, a virtual clock.
#include <stdexcept>

#include <picklist/platform/terminal/headless_driver.h>
#include <picklist/platform/terminal/internal/input_decoder.h>

namespace tui {

// Stands in for a terminal by keeping the last accepted frame and a queue of input records in
// memory. PushKey, PushTyped, PushMouse and Resize build records and queue them through Push, and
// Poll hands them out in that order. Flush stores a frame together with its width, and At, RowText
// and RowAttrs read that stored frame through RowStart, so after a Resize they still show the old
// picture until a frame of the new size arrives.
THeadlessDriver::THeadlessDriver(int ACols, int ARows)
    : Cols(ACols), RowCount(ARows), FrameCols(ACols), Frame(size_t(ACols) * size_t(ARows)) {
    Input.reserve(64);
}

void THeadlessDriver::Flush(const std::vector<TScreenCell>& Cells, int ACursorX, int ACursorY,
                            bool ACursorVisible, bool AInsert) {
    // A rejected frame changes nothing: the cursor state and the flush count also stay as they
    // were.
    if (Cells.size() != size_t(Cols) * size_t(RowCount)) return;
    Frame = Cells;
    FrameCols = Cols;
    CurX = ACursorX;
    CurY = ACursorY;
    CurVisible = ACursorVisible;
    CurInsert = AInsert;
    ++Flushes;
}

bool THeadlessDriver::Poll(TInputRecord& Out, int TimeoutMs) {
    if (Next == Input.size()) {
        if (TimeoutMs > 0) Clock += uint64_t(TimeoutMs);
        return false;
    }
    Out = Input[Next++];
    if (Next == Input.size()) {  // drained: start over, keeping the capacity
        Input.clear();
        Next = 0;
    }
    return true;
}

void THeadlessDriver::Push(const TInputRecord& Record) {
    Input.push_back(Record);
}

void THeadlessDriver::PushKey(uint16_t KeyCode, uint8_t Shift) {
    TInputRecord Record;
    Record.What = TInputRecord::Kind::Key;
    Record.Key = {KeyCode, Shift, TKeyText::OfKeyCode(KeyCode)};
    Push(Record);
}

void THeadlessDriver::PushTyped(std::string_view Bytes) {
    TInputDecoder Decoder;
    std::vector<TInputRecord> Records;
    Decoder.Feed(Bytes, Records);
    // The decoder lives for this call only, so a sequence cannot span two calls; this turns a
    // trailing lone ESC into the Escape key and drops other unfinished sequences.
    Decoder.Timeout(Records);
    for (const TInputRecord& Record : Records) Push(Record);
}

void THeadlessDriver::PushMouse(TMouseRecord::Action What, int X, int Y, uint8_t Button,
                                uint8_t Shift) {
    bool HasButton = What == TMouseRecord::Press || What == TMouseRecord::Release;
    TInputRecord Record;
    Record.What = TInputRecord::Kind::Mouse;
    Record.Mouse = {What, HasButton ? Button : uint8_t(0), X, Y, Shift};
    Push(Record);
}

void THeadlessDriver::Resize(int ACols, int ARows) {
    Cols = ACols;
    RowCount = ARows;
    TInputRecord Record;
    Record.What = TInputRecord::Kind::Resize;
    Push(Record);
}

TScreenCell THeadlessDriver::At(int X, int Y) const {
    // RowStart checks only the row; without this test a bad column could read a cell of a
    // neighbouring row.
    if (X < 0 || X >= FrameCols) throw std::out_of_range("THeadlessDriver::At: column");
    return RowStart(Y)[X];
}

std::string THeadlessDriver::RowText(int Y) const {
    const TScreenCell* Row = RowStart(Y);
    std::string Text;
    Text.reserve(size_t(FrameCols));
    for (int X = 0; X < FrameCols; ++X) Text.append(Row[X].Text());
    return Text;
}

std::string THeadlessDriver::RowAttrs(int Y) const {
    const TScreenCell* Row = RowStart(Y);
    std::string Attrs(size_t(FrameCols), '\0');
    for (int X = 0; X < FrameCols; ++X) Attrs[size_t(X)] = char(Row[X].Attr);
    return Attrs;
}

std::string THeadlessDriver::RowAttrs(int Y, const std::map<uint8_t, char>& Legend) const {
    std::string Attrs = RowAttrs(Y);
    for (char& Attr : Attrs) {
        // The cast undoes a signed char, so attributes from 0x80 up still match their legend keys.
        auto Found = Legend.find(uint8_t(Attr));
        Attr = Found != Legend.end() ? Found->second : '?';
    }
    return Attrs;
}

const TScreenCell* THeadlessDriver::RowStart(int Y) const {
    // The limit comes from the stored frame, not RowCount: with 80 x 25 cells, row 24 needs 2000
    // and passes, row 25 needs 2080 and throws.
    if (Y < 0 || size_t(Y + 1) * size_t(FrameCols) > Frame.size())
        throw std::out_of_range("THeadlessDriver: row");
    return Frame.data() + size_t(Y) * size_t(FrameCols);
}

}  // namespace tui
