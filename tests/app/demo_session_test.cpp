// A session of the demonstration program over names of emoji and other characters of disputed
// width: every frame goes through the screen writer into libvterm, whose grid must show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <picklist/framework/program/program.h>
#include <picklist/platform/terminal/internal/screen_writer.h>
#include <picklist/platform/terminal/key_codes.h>
#include <picklist/testkit/test_app.h>

#include "app/demo_dialogs.h"
#include "tests/support/temp_directory.h"
#include "tests/support/vterm_screen.h"

namespace tui {
namespace {

// A headless screen that also sends each frame to libvterm as the terminal driver would, and
// keeps the first frame that libvterm shows otherwise. Each input record comes after a quiet
// poll, so that the program shows a frame between any two.
class TVtermDriver : public test::TTestDriver {
public:
    TVtermDriver(int ACols, int ARows) : TTestDriver(ACols, ARows), Terminal(ACols, ARows) {}

    bool Poll(TInputRecord& Out, int TimeoutMs) override {
        if ((Quiet = !Quiet)) return false;
        return TTestDriver::Poll(Out, TimeoutMs);
    }

    void Flush(const std::vector<TScreenCell>& Cells, int CursorX, int CursorY, bool CursorVisible,
               bool Insert) override {
        TTestDriver::Flush(Cells, CursorX, CursorY, CursorVisible, Insert);
        std::string Out;
        Writer.Render(Shown, Cells, Columns(), Rows(), Out);
        Writer.PlaceCursor(CursorX, CursorY, CursorVisible, Insert, Out);
        Terminal.Write(Out);
        Shown = Cells;
        ++Frames;
        for (int Y = 0; Y < Rows(); ++Y)
            SawFamily = SawFamily || RowText(Y).find("👧family") != std::string::npos;
        if (Failures.empty()) {
            Failures = test::FrameFailures(Terminal, Cells, false);
            if (!Failures.empty()) Failures = "frame " + std::to_string(Frames) + ":\n" + Failures;
        }
    }

    TScreenWriter Writer;
    test::TVterm Terminal;
    std::vector<TScreenCell> Shown;
    std::string Failures;
    int Frames = 0;
    bool SawFamily = false;

private:
    bool Quiet = false;
};

class DemoSessionTest : public test::TTempDirectoryTest {};

TEST_F(DemoSessionTest, Test2OverEmojiNamesShowsInLibvtermAsMeant) {
    for (const char* Name :
         {"\u2764\uFE0Flove.txt", "\u263A\uFE0Fsmile.txt", "👨\u200D👩\u200D👧family.txt",
          "👩🏻\u200D❤️\u200D💋\u200D👨🏼kiss.txt", "🇯🇵flag.txt", "👍🏽thumb.txt",
          "\U0001FAE8shaking.txt", "\u3248box.txt", "\u4DC0hexagram.txt", "README.TXT"}) {
        MakeFile(Name);
    }
    // The full screen, and a small one that cuts the dialog.
    for (const auto& [Cols, Rows] : {std::pair(80, 25), std::pair(28, 12)}) {
        SCOPED_TRACE(std::to_string(Cols) + "x" + std::to_string(Rows));
        TVtermDriver Driver(Cols, Rows);
        TApplication App({.Driver = &Driver});
        App.InitViews();
        App.DrawView();
        // Over every item and back, marking each, then all cleared, then Esc.
        for (int I = 0; I < 10; ++I) Driver.PushKey(kbSpace);
        for (int I = 0; I < 10; ++I) Driver.PushKey(kbUp);
        Driver.PushKey(kbAltSpace, kbAltShift);
        Driver.FallbackKey = kbEsc;
        Test2();
        EXPECT_GT(Driver.Frames, 20);
        EXPECT_TRUE(Driver.SawFamily) << "the list showed the family";
        EXPECT_EQ(Driver.Failures, "");
    }
}

}  // namespace
}  // namespace tui
