// A driver without a terminal for tests: an in-memory screen, scripted input, a virtual clock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <picklist/platform/export.h>
#include <picklist/platform/terminal/driver.h>

namespace tui {

class TUI_API THeadlessDriver : public TDriver {
public:
    explicit THeadlessDriver(int ACols = 80, int ARows = 25);

    int Columns() const override { return Cols; }
    int Rows() const override { return RowCount; }
    // Keeps the frame; a frame whose cell count does not match the current size is not shown,
    // as on a terminal that has just been resized.
    void Flush(const std::vector<TScreenCell>& Cells, int ACursorX, int ACursorY,
               bool ACursorVisible, bool AInsert) override;
    // Hands out the queued records in order; with none queued returns false at once and
    // advances the clock by TimeoutMs.
    bool Poll(TInputRecord& Out, int TimeoutMs) override;
    // Scripted input not yet taken.
    bool InputPending() override { return PendingInput() > 0; }
    uint64_t NowMs() override { return Clock; }

    void Push(const TInputRecord& Record);
    // A key whose text is the glyph of its character code when that is printable.
    void PushKey(uint16_t KeyCode, uint8_t Shift = 0);
    // Queues what a terminal sending these bytes gives, as the input decoder reads them: typed
    // UTF-8 characters with their text (and classic codes), a bracketed paste, key sequences.
    void PushTyped(std::string_view Bytes);
    // Button applies to Press and Release; moves and wheel turns carry none.
    void PushMouse(TMouseRecord::Action What, int X, int Y, uint8_t Button = 1, uint8_t Shift = 0);
    // Takes the new size at once and queues a Resize record.
    void Resize(int ACols, int ARows);
    void AdvanceMs(uint64_t Ms) { Clock += Ms; }
    size_t PendingInput() const { return Input.size() - Next; }

    // The last shown frame; blank (spaces in 0x07) before the first.
    TScreenCell At(int X, int Y) const;
    // A row's text as UTF-8: each cell's character (the right half of a wide one adds none).
    std::string RowText(int Y) const;
    // A row's attribute bytes, one per cell.
    std::string RowAttrs(int Y) const;
    // A row's attributes as legend characters, '?' for an attribute the legend lacks.
    std::string RowAttrs(int Y, const std::map<uint8_t, char>& Legend) const;
    int CursorX() const { return CurX; }
    int CursorY() const { return CurY; }
    bool CursorVisible() const { return CurVisible; }
    bool CursorInsert() const { return CurInsert; }
    int FlushCount() const { return Flushes; }

private:
    const TScreenCell* RowStart(int Y) const;

    int Cols;
    int RowCount;
    int FrameCols;  // width of Frame, which may lag behind Cols after a Resize
    std::vector<TScreenCell> Frame;
    int CurX = 0;
    int CurY = 0;
    bool CurVisible = false;
    bool CurInsert = false;
    int Flushes = 0;
    // Queued input from Next on; a vector, so that a steady test allocates nothing.
    std::vector<TInputRecord> Input;
    size_t Next = 0;
    uint64_t Clock = 0;
};

}  // namespace tui
