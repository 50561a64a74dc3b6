// Tests of the headless driver: frames read back, scripted input in order, the virtual clock.
#include <gtest/gtest.h>

#include <picklist/platform/terminal/headless_driver.h>
#include <picklist/platform/terminal/key_codes.h>

namespace tui {
namespace {

// Plays the program's side against the headless driver: frames of cells go in through Flush and
// are read back as row text and attributes, while input queued by the push calls comes out through
// Poll. Each test builds its own driver, so no state passes between tests. FrameOf makes the
// frames, row by row in one vector, and their size has to match the driver's current size, because
// a frame of another size is ignored. Time is the driver's own count of milliseconds, so no test
// really waits.
std::vector<TScreenCell> FrameOf(int Cols, int Rows, TScreenCell Fill) {
    return std::vector<TScreenCell>(size_t(Cols) * size_t(Rows), Fill);
}

TEST(HeadlessDriverTest, StartsBlankAtTheGivenSize) {
    THeadlessDriver Driver(40, 3);
    EXPECT_EQ(Driver.Columns(), 40);
    EXPECT_EQ(Driver.Rows(), 3);
    EXPECT_EQ(Driver.RowText(2), std::string(40, ' '));
    // Without a legend RowAttrs gives the raw attribute of each column as one byte; a blank cell
    // has 0x07.
    EXPECT_EQ(Driver.RowAttrs(2), std::string(40, '\x07'));
    EXPECT_EQ(Driver.FlushCount(), 0);

    THeadlessDriver Default;
    EXPECT_EQ(Default.Columns(), 80);
    EXPECT_EQ(Default.Rows(), 25);
}

TEST(HeadlessDriverTest, KeepsTheLastFrameAndCursor) {
    THeadlessDriver Driver(4, 2);
    std::vector<TScreenCell> Frame = FrameOf(4, 2, {" ", 0x07});
    Frame[1] = {"A", 0x1F};
    // Cells lie row by row, so in a frame 4 wide, index 4 + 1 is column 1 of row 1.
    Frame[4 + 1] = {"日", 0x70};  // a wide character: its right half adds no text
    // The tail holds an attribute but no text. Row 1 therefore reads back as three characters yet
    // four attributes.
    Frame[4 + 2].SetTail(0x70);
    Frame[4 + 3] = {"█", 0x70};
    // Every cell here differs from the next frame, so anything left over from this flush would
    // show in the rows read below.
    Driver.Flush(FrameOf(4, 2, {"x", 0x00}), 0, 0, false, false);
    Driver.Flush(Frame, 3, 1, true, true);

    EXPECT_EQ(Driver.FlushCount(), 2);
    EXPECT_EQ(Driver.RowText(0), " A  ");
    EXPECT_EQ(Driver.RowText(1), " 日█");
    EXPECT_EQ(Driver.RowAttrs(0), std::string("\x07\x1F\x07\x07", 4));
    EXPECT_EQ(Driver.RowAttrs(1, {{0x07, '.'}, {0x70, 'n'}}), ".nnn");
    // An attribute that the legend lacks comes out as '?', here the 0x1F of column 1.
    EXPECT_EQ(Driver.RowAttrs(0, {{0x07, '.'}}), ".?..");
    EXPECT_EQ(Driver.At(1, 0), (TScreenCell{"A", 0x1F}));
    EXPECT_EQ(Driver.CursorX(), 3);
    EXPECT_EQ(Driver.CursorY(), 1);
    EXPECT_TRUE(Driver.CursorVisible());
    EXPECT_TRUE(Driver.CursorInsert());
}

TEST(HeadlessDriverTest, ReadingOutsideTheFrameThrows) {
    THeadlessDriver Driver(4, 2);
    // Column 4 of row 0 would be index 4, which is still inside the 8 cells, so the column needs a
    // check of its own.
    EXPECT_THROW(Driver.At(4, 0), std::out_of_range);
    EXPECT_THROW(Driver.At(-1, 0), std::out_of_range);
    EXPECT_THROW(Driver.RowText(2), std::out_of_range);
    EXPECT_THROW(Driver.RowAttrs(-1), std::out_of_range);
}

TEST(HeadlessDriverTest, ResizeQueuesARecordAndIgnoresFramesOfTheOldSize) {
    THeadlessDriver Driver(4, 2);
    // Queued before the resize, so the polls below can show that the resize record lines up behind
    // earlier input.
    Driver.PushKey(kbEnter);
    Driver.Resize(6, 3);
    EXPECT_EQ(Driver.Columns(), 6);
    EXPECT_EQ(Driver.Rows(), 3);

    // Eight cells for a screen of 18: the flush is neither counted nor shown. The row read back is
    // still four blanks, the old width, until a frame of the new size arrives.
    Driver.Flush(FrameOf(4, 2, {"o", 0x07}), 0, 0, false, false);
    EXPECT_EQ(Driver.FlushCount(), 0);
    EXPECT_EQ(Driver.RowText(1), "    ");

    Driver.Flush(FrameOf(6, 3, {"n", 0x07}), 0, 0, false, false);
    EXPECT_EQ(Driver.FlushCount(), 1);
    EXPECT_EQ(Driver.RowText(2), "nnnnnn");

    TInputRecord Record;
    ASSERT_TRUE(Driver.Poll(Record, 0));
    EXPECT_EQ(Record.What, TInputRecord::Kind::Key);
    ASSERT_TRUE(Driver.Poll(Record, 0));
    EXPECT_EQ(Record.What, TInputRecord::Kind::Resize);
}

TEST(HeadlessDriverTest, PollHandsOutRecordsInOrder) {
    THeadlessDriver Driver;
    TInputRecord Redraw;
    Redraw.What = TInputRecord::Kind::Redraw;
    Driver.PushKey(kbAltX, kbAltShift);
    // PushMouse takes the position before the button, while the record lists the button first: 5,
    // 7, 2 here becomes 2, 5, 7 in Want[1].
    Driver.PushMouse(TMouseRecord::Press, 5, 7, 2, kbCtrlShift);
    Driver.PushMouse(TMouseRecord::Move, 6, 7, 2);
    Driver.PushMouse(TMouseRecord::WheelDown, 6, 8);
    Driver.Push(Redraw);
    EXPECT_EQ(Driver.PendingInput(), 5u);

    TInputRecord Want[5];
    Want[0].What = TInputRecord::Kind::Key;
    Want[0].Key = {kbAltX, kbAltShift, {}};
    Want[1].What = TInputRecord::Kind::Mouse;
    Want[1].Mouse = {TMouseRecord::Press, 2, 5, 7, kbCtrlShift};
    Want[2].What = TInputRecord::Kind::Mouse;
    // The move was pushed with button 2 but is expected with 0, since a move record names no
    // button.
    Want[2].Mouse = {TMouseRecord::Move, 0, 6, 7, 0};
    Want[3].What = TInputRecord::Kind::Mouse;
    Want[3].Mouse = {TMouseRecord::WheelDown, 0, 6, 8, 0};
    Want[4] = Redraw;
    for (const TInputRecord& Expected : Want) {
        TInputRecord Got;
        ASSERT_TRUE(Driver.Poll(Got, 100));
        EXPECT_EQ(Got, Expected);
    }
    TInputRecord None;
    EXPECT_FALSE(Driver.Poll(None, 0));
}

TEST(HeadlessDriverTest, KeysCarryTheirText) {
    THeadlessDriver Driver;
    Driver.PushKey(0x1E61);  // 'a'
    Driver.PushKey(0x0082);  // é, a code-page character
    Driver.PushKey(kbCtrlA, kbCtrlShift);
    Driver.PushKey(kbAltX, kbAltShift);
    // PushTyped takes what a terminal would send. The paste brackets give no records, the pasted
    // character gives one, and the closing CSI A is the Up key.
    Driver.PushTyped("Ж\x1b[200~中\x1b[201~\x1b[A");
    const struct {
        // Code 0 marks a character outside the code page, which only its text identifies.
        uint16_t KeyCode;
        const char* Text;
    } Want[] = {
        {0x1E61, "a"}, {0x0082, "é"}, {kbCtrlA, ""}, {kbAltX, ""}, {0, "Ж"}, {0, "中"}, {kbUp, ""},
    };
    for (const auto& W : Want) {
        SCOPED_TRACE(W.Text);
        TInputRecord Got;
        ASSERT_TRUE(Driver.Poll(Got, 0));
        ASSERT_EQ(Got.What, TInputRecord::Kind::Key);
        EXPECT_EQ(Got.Key.KeyCode, W.KeyCode);
        EXPECT_EQ(Got.Key.Text.View(), W.Text);
    }
    EXPECT_EQ(Driver.PendingInput(), 0u);
}

TEST(HeadlessDriverTest, TheClockMovesOnlyWhenPollWaitsOrIsAdvanced) {
    THeadlessDriver Driver;
    TInputRecord Record;
    EXPECT_EQ(Driver.NowMs(), 0u);
    // With nothing queued, the whole timeout is added to the clock: 0 + 250.
    EXPECT_FALSE(Driver.Poll(Record, 250));
    EXPECT_EQ(Driver.NowMs(), 250u);
    EXPECT_FALSE(Driver.Poll(Record, 0));
    // A negative timeout counts as no wait, so the clock stays at 250.
    EXPECT_FALSE(Driver.Poll(Record, -1));
    EXPECT_EQ(Driver.NowMs(), 250u);
    Driver.PushKey(kbEsc);
    // A queued record is handed out at once, and none of the 1000 ms is spent.
    EXPECT_TRUE(Driver.Poll(Record, 1000));
    EXPECT_EQ(Driver.NowMs(), 250u);
    Driver.AdvanceMs(400);
    EXPECT_EQ(Driver.NowMs(), 650u);
}

}  // namespace
}  // namespace tui
