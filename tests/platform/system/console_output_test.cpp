// Tests of the console output: the cell painter, the UTF-8 lines, the choice of mode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <picklist/platform/system/internal/console_output.h>
#include <picklist/platform/system/internal/file_descriptor.h>
#include <picklist/platform/text/cp437.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {
namespace {

// A grid of cells filled with 'x' in attribute 0x1F, read back as rows of text and of
// attributes ('.' for 0x07, '#' for 0x1F).
class TTestGrid {
public:
    // The width is widened to size_t before the multiplication, and a grid of 0 by 0 simply holds
    // no cells.
    TTestGrid(int ACols, int ARows)
        : Cols(ACols), Rows(ARows), Cells(size_t(ACols) * ARows, TScreenCell{"x", 0x1F}) {}
    // The returned grid refers to Cells, which is how Text and Attrs see what was painted through
    // it. It must not be used after this object is gone.
    TCellGrid Grid() { return {Cells, Cols, Rows}; }
    std::vector<std::string> Text() const {
        return Map([](TScreenCell C) { return std::string(C.Text()); });
    }
    std::vector<std::string> Attrs() const {
        // An attribute other than these two becomes '?', which no expected row contains, so a
        // wrong colour fails the comparison.
        return Map([](TScreenCell C) { return C.Attr == 0x07 ? '.' : C.Attr == 0x1F ? '#' : '?'; });
    }

    int Cols;
    int Rows;
    std::vector<TScreenCell> Cells;

private:
    // Cells lie row after row: in a grid 4 wide, column 1 of row 2 is cell 2 * 4 + 1 = 9. Legend
    // may give a string or a single char, since the row appends either.
    template <class TLegend>
    std::vector<std::string> Map(TLegend Legend) const {
        std::vector<std::string> Result(Rows);
        for (int Y = 0; Y < Rows; ++Y) {
            for (int X = 0; X < Cols; ++X) Result[Y] += Legend(Cells[size_t(Y) * Cols + X]);
        }
        return Result;
    }
};

using TRows = std::vector<std::string>;

// Checks text, attributes and final cursor together. Painted cells and rows scrolled in take 0x07,
// while untouched cells keep 0x1F. For "abcd" from column 2 of the bottom row, "ab" fills the row
// and 'c' scrolls it up before being painted, so "xxab" ends above "cd" and two blanks.
TEST(ConsolePainterTest, PaintsAtTheCursorWrapsAndScrollsOnTheBottomRow) {
    // In Script, '\n' stands for a line end; everything else is painted.
    const struct {
        const char* Name;
        int StartX, StartY;
        std::string Script;
        TRows Text, Attrs;
        int EndX, EndY;
    } Cases[] = {
        // clang-format off
        {"at the cursor, over what is there", 1, 1, "ab",
         {"xxxx", "xabx", "xxxx"}, {"####", "#..#", "####"}, 3, 1},
        {"a line end starts the next row", 2, 0, "ab\nc",
         {"xxab", "cxxx", "xxxx"}, {"##..", ".###", "####"}, 1, 1},
        {"a full row wraps when more comes, not before", 0, 0, "abcd\nef",
         {"abcd", "efxx", "xxxx"}, {"....", "..##", "####"}, 2, 1},
        {"wrapping on the bottom row scrolls", 2, 2, "abcd",
         {"xxxx", "xxab", "cd  "}, {"####", "##..", "...."}, 2, 2},
        {"a line end on the bottom row scrolls", 0, 2, "ab\n",
         {"xxxx", "abxx", "    "}, {"####", "..##", "...."}, 0, 2},
        {"lines scroll one row each", 0, 1, "1\n2\n3\n4",
         {"2xxx", "3   ", "4   "}, {".###", "....", "...."}, 1, 2},
        {"a cursor beyond the grid is pulled in", 9, 7, "ab",
         {"xxxx", "xxxx", "ab  "}, {"####", "####", "...."}, 2, 2},
        // clang-format on
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTestGrid G(4, 3);
        TConsolePainter Painter;
        // The start may lie outside the grid. From 9, 7 the result is that of a cursor behind a
        // full bottom row: the first character scrolls, and "ab" stands on a fresh blank row.
        Painter.X = Case.StartX;
        Painter.Y = Case.StartY;
        std::string Piece;
        // The added NUL acts as an end mark, so the last piece is written by the same branch as
        // the others. A script that ends in '\n' therefore also writes an empty piece, which must
        // leave the cursor where it is.
        for (char Ch : Case.Script + '\0') {
            if (Ch == '\n' || Ch == '\0') {
                Painter.Write(G.Grid(), Piece);
                Piece.clear();
                if (Ch == '\n') Painter.LineEnd(G.Grid());
            } else {
                Piece += Ch;
            }
        }
        EXPECT_EQ(G.Text(), Case.Text);
        EXPECT_EQ(G.Attrs(), Case.Attrs);
        EXPECT_EQ(Painter.X, Case.EndX);
        EXPECT_EQ(Painter.Y, Case.EndY);
    }
}

TEST(ConsolePainterTest, ShowsControlsAndBadBytesAsSymbolsAndIgnoresAnEmptyGrid) {
    TTestGrid G(4, 1);
    TConsolePainter Painter;
    // The length is given because the text contains a NUL, at which a plain C string would end
    // after two bytes. Write does not break the line at '\n' but shows it as a symbol; only
    // LineEnd moves to the next row.
    Painter.Write(G.Grid(), std::string("\n\x1b\0\xfb", 4));
    EXPECT_EQ(G.Text(), (TRows{"◙← \uFFFD"}));

    // The first write filled four cells and left the cursor at 4, 0. With no cell to paint,
    // neither call may move it from there.
    TTestGrid None(0, 0);
    Painter.Write(None.Grid(), "abc");
    Painter.LineEnd(None.Grid());
    EXPECT_EQ(Painter.X, 4);
    EXPECT_EQ(Painter.Y, 0);
}

// A descriptor that failed to open counts as a wrong mode. The forked child below uses this plain
// bool because it can report only through its exit code.
bool ModeOfIs(int Fd, TConsoleOutput::TMode Mode) {
    return Fd >= 0 && TConsoleOutput::ModeOf(Fd) == Mode;
}

// A pipe whose read end the test drains.
class TPipe {
public:
    // A constructor cannot use the ASSERT macros, which return from the function, hence EXPECT
    // here.
    TPipe() {
        int Fds[2];
        EXPECT_EQ(::pipe2(Fds, O_CLOEXEC), 0);
        Read.Reset(Fds[0]);
        Write.Reset(Fds[1]);
        ::fcntl(Read.Get(), F_SETFL, O_NONBLOCK);
    }
    // Reads until the pipe is empty. The read end is non-blocking, so read then gives -1 instead
    // of waiting for a writer that is still open. Nobody reads while a test writes, so the output
    // between two drains has to fit into the pipe's buffer.
    std::string Drain() {
        std::string Bytes;
        char Buffer[4096];
        ssize_t N;
        while ((N = ::read(Read.Get(), Buffer, sizeof(Buffer))) > 0) Bytes.append(Buffer, N);
        return Bytes;
    }

    // The pipe owns both ends, and the output under test is given only the number of the write
    // end. Declare the pipe before the output, whose destructor may still write to it.
    TFileDescriptor Read;
    TFileDescriptor Write;
};

TEST(ConsoleOutputTest, StreamLinesAreShownTextWithOneRealLineEnd) {
    TPipe Pipe;
    TConsoleOutput Out(Pipe.Write.Get(), TConsoleOutput::TMode::Stream);
    Out.WriteLine(" name\nwith\x1b[2Jcodes\r\x07\x7f");
    EXPECT_EQ(Pipe.Drain(), " name◙with←[2Jcodes♪•⌂\n");  // written at once

    std::string Every;
    // Runs through the 256 byte values, NUL included. In this ascending order the bytes above 0x7F
    // never form a valid UTF-8 sequence.
    for (int Code = 0; Code < 256; ++Code) Every += char(Code);
    Out.WriteLine(Every);
    Out.WriteLine("");
    const std::string Bytes = Pipe.Drain();
    ASSERT_EQ(Bytes, DisplayText(Every) + "\n\n");
    // Four bytes are one for the blank and three for the symbol in UTF-8.
    EXPECT_EQ(Bytes.substr(0, 4), " ☺");  // 0 as a blank, then the PC symbols
    for (size_t I = 0; I + 2 < Bytes.size(); ++I) {
        const auto B = static_cast<unsigned char>(Bytes[I]);
        EXPECT_TRUE(B >= 0x20 && B != 0x7F) << "control byte " << int(B) << " at " << I;
    }
}

TEST(ConsoleOutputTest, AReaderThatWentAwayDoesNotEndTheProgram) {
    TPipe Pipe;
    // With its only read end closed, a write to the pipe fails with EPIPE and raises SIGPIPE,
    // which by default ends the process.
    Pipe.Read.Reset();
    TConsoleOutput Out(Pipe.Write.Get(), TConsoleOutput::TMode::Stream);
    Out.WriteLine("lost");
    Out.WriteLine("lost too");
    sigset_t Pending;
    ::sigpending(&Pending);
    // A signal that was merely blocked during the write would stay pending and strike once
    // unblocked, so surviving the two lines is not enough.
    EXPECT_FALSE(::sigismember(&Pending, SIGPIPE));
    EXPECT_EQ(Out.WriteError(), 0) << "the output ends quietly";
}

// A write that fails otherwise (here on a full disk) is remembered, in either mode and on
// either way the kept lines go out; a line that follows changes nothing.
TEST(ConsoleOutputTest, AFailedWriteIsRemembered) {
    using TMode = TConsoleOutput::TMode;
    const struct {
        const char* Name;
        TMode Mode;
        void (*Out)(TConsoleOutput&);
    } Cases[] = {
        {"a streamed line", TMode::Stream, [](TConsoleOutput&) {}},
        {"kept lines", TMode::Screen, [](TConsoleOutput& Out) { Out.WriteKept(); }},
        {"kept lines on the way out", TMode::Screen, [](TConsoleOutput& Out) { Out.Finish(); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Opening /dev/full succeeds, but each write to it fails with ENOSPC.
        TFileDescriptor Full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(Full.Valid());
        TConsoleOutput Out(Full.Get(), C.Mode);
        Out.WriteLine("result");
        // Stream mode writes within WriteLine, so the error is already known here. Screen mode has
        // only kept the line, and its error appears after the case's own call.
        EXPECT_EQ(Out.WriteError(), C.Mode == TMode::Stream ? ENOSPC : 0);
        C.Out(Out);
        EXPECT_EQ(Out.WriteError(), ENOSPC);
        Out.WriteLine("more");
        Out.WriteKept();
        EXPECT_EQ(Out.WriteError(), ENOSPC);
    }
    // The counterpart: a write that succeeds leaves the error at 0.
    TPipe Pipe;
    TConsoleOutput Out(Pipe.Write.Get(), TMode::Stream);
    Out.WriteLine("fine");
    EXPECT_EQ(Out.WriteError(), 0);
}

// A screen over a test grid that counts how often it was shown.
class TFakeScreen : public TConsoleScreen {
public:
    TCellGrid Cells() override { return Grid.Grid(); }
    void Show() override { ++Shown; }

    // Two rows are enough for two lines with their line ends to scroll the grid once.
    TTestGrid Grid{6, 2};
    int Shown = 0;
};

TEST(ConsoleOutputTest, ScreenLinesArePaintedAndWrittenOnlyWhenKeptLinesAreAskedFor) {
    TPipe Pipe;
    TFakeScreen Screen;
    {
        TConsoleOutput Out(Pipe.Write.Get(), TConsoleOutput::TMode::Screen);
        Out.WriteLine("before");  // no screen yet: only kept
        Out.SetScreen(&Screen);
        Out.WriteLine("a\x01");
        Out.WriteLine("b");
        EXPECT_EQ(Screen.Shown, 0);
        Out.Flush();
        EXPECT_EQ(Screen.Shown, 1);
        // "a☺" went to the top row and "b" below it, then the line end after "b" scrolled. The 'x'
        // cells behind "b" also prove that "before" was not painted: it would have caused one more
        // scroll and left blanks there.
        EXPECT_EQ(Screen.Grid.Text(), (TRows{"bxxxxx", "      "}));
        EXPECT_EQ(Pipe.Drain(), "");

        Out.WriteKept();
        EXPECT_EQ(Pipe.Drain(), "before\na☺\nb\n");
        // WriteKept empties the store, so a second call has nothing to write.
        Out.WriteKept();
        EXPECT_EQ(Pipe.Drain(), "");
        // Without a screen the mode stays Screen: the next line is kept, not written at once.
        Out.SetScreen(nullptr);
        Out.WriteLine("at the end");
    }
    EXPECT_EQ(Pipe.Drain(), "at the end\n");  // the destructor writes what is still kept
}

TEST(ConsoleOutputTest, KeptLinesAreWrittenOnceWhicheverOfWriteKeptAndFinishComesFirst) {
    TPipe Pipe;
    {
        TConsoleOutput Out(Pipe.Write.Get(), TConsoleOutput::TMode::Screen);
        Out.WriteLine("a");
        Out.WriteLine("b");
        Out.Finish();
        EXPECT_EQ(Pipe.Drain(), "a\nb\n");
        Out.Finish();
        Out.WriteKept();
        // A line that comes after Finish is dropped, and the destructor at the end of this block
        // does not write it either.
        Out.WriteLine("after the end");
    }
    EXPECT_EQ(Pipe.Drain(), "") << "written again, or after Finish";

    // The reverse order on a new output: WriteKept writes the line, and Finish must not repeat it.
    TConsoleOutput Out(Pipe.Write.Get(), TConsoleOutput::TMode::Screen);
    Out.WriteLine("c");
    Out.WriteKept();
    Out.Finish();
    EXPECT_EQ(Pipe.Drain(), "c\n");
}

// A new pseudo-terminal; Slave is opened without becoming a controlling terminal.
struct TPseudoTerminal {
    // The slave side can be opened only after grantpt and unlockpt. On failure Slave stays
    // invalid, which the test checks before using it.
    TPseudoTerminal() {
        Master.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!Master.Valid() || ::grantpt(Master.Get()) != 0 || ::unlockpt(Master.Get()) != 0) {
            return;
        }
        // ptsname returns a static buffer that the next call may overwrite, and the test creates
        // two terminals, so the name is copied.
        SlaveName = ::ptsname(Master.Get());
        Slave.Reset(::open(SlaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    }

    // Has to stay open while Slave is in use, since closing the master hangs up the terminal.
    TFileDescriptor Master;
    std::string SlaveName;
    TFileDescriptor Slave;
};

TEST(ConsoleOutputTest, OnlyTheControllingTerminalIsTheScreen) {
    using TMode = TConsoleOutput::TMode;
    TPipe Pipe;
    EXPECT_EQ(TConsoleOutput::ModeOf(Pipe.Write.Get()), TMode::Stream);

    FILE* File = std::tmpfile();
    ASSERT_NE(File, nullptr);
    EXPECT_EQ(TConsoleOutput::ModeOf(::fileno(File)), TMode::Stream);
    std::fclose(File);

    TPseudoTerminal Ours, Other;
    ASSERT_TRUE(Ours.Slave.Valid() && Other.Slave.Valid());
    EXPECT_EQ(TConsoleOutput::ModeOf(Other.Slave.Get()), TMode::Stream) << "a terminal, not ours";

    // A child in a session of its own whose controlling terminal is Ours: the same device
    // under its own name and under /dev/tty is the screen, the other terminal is not.
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    // The child makes no test assertions. It leaves by _exit, which skips the exit handlers and
    // buffered output inherited from the parent.
    if (Child == 0) {
        // setsid gives up the inherited terminal and makes the child a session leader, which
        // TIOCSCTTY requires.
        const bool Controlling = ::setsid() >= 0 && ::ioctl(Ours.Slave.Get(), TIOCSCTTY, 0) == 0;
        const int Named = ::open(Ours.SlaveName.c_str(), O_RDWR | O_NOCTTY);
        const int Tty = ::open("/dev/tty", O_RDWR | O_NOCTTY);
        const bool Right = Controlling && ModeOfIs(Ours.Slave.Get(), TMode::Screen) &&
                           ModeOfIs(Named, TMode::Screen) && ModeOfIs(Tty, TMode::Screen) &&
                           ModeOfIs(Other.Slave.Get(), TMode::Stream);
        ::_exit(Right ? 0 : 1);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    // The exit status has a meaning only after a normal exit, so a child killed by a signal fails
    // here too.
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

TEST(ConsoleOutputTest, TheScopedConsoleStandsInForTheProgramsOwn) {
    TConsoleOutput* Own = &Console();
    TPipe Pipe;
    TConsoleOutput Fake(Pipe.Write.Get(), TConsoleOutput::TMode::Stream);
    {
        // Fake is declared outside this block and so outlives its use as the console. The end of
        // the block puts the earlier one back.
        TScopedConsoleOutput Use(Fake);
        Console().WriteLine("to the fake");
    }
    EXPECT_EQ(&Console(), Own);
    EXPECT_EQ(Pipe.Drain(), "to the fake\n");
}

}  // namespace
}  // namespace tui
