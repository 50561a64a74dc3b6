// Tests of Test1 and Test2 driven by keys over a fake directory and fake drives: the lines
// they write for each way of closing their dialogs.
#include "app/demo_dialogs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/input_line.h>
#include <picklist/framework/views/frame.h>
#include <picklist/framework/views/scroll_bar.h>
#include <picklist/picklist/pick_button.h>
#include <picklist/picklist/pick_list_box.h>
#include <picklist/platform/system/internal/console_output.h>
#include <picklist/platform/system/internal/file_descriptor.h>
#include <picklist/platform/system/os_services.h>
#include <picklist/platform/text/graphemes.h>
#include <picklist/testkit/test_app.h>

#include "app/console_screen.h"
#include "app/data_sources.h"

namespace tui {
namespace {

// In name order; the file list shows them with a leading space.
const std::vector<TFileEntry> SevenFiles = {
    {"AUTOEXEC.BAT"},  {"BUILD.SH"},   {"CONFIG.SYS"}, {"MAKEFILE"},
    {"NOTES.TXT", 33}, {"README.TXT"}, {"ZETA.C"},
};

// The directory holds Files; drives C, D and F are present. With BeforeBatch set the listing
// is slow: batches of SlowBatch files, BeforeBatch called with each one's number first, then
// a pause (an empty batch) for as long as Pause says so. AfterListing is called once all
// files went out.
class TFakeOs : public TOsServices {
public:
    TListingResult ListFiles(const TFileBatchSink& Take, const TFileBatchWork& Work) override {
        if (CutShort) {
            if (!HandOn(Files, Take, Work)) return FinishedOrStopped(false);
            return {TListingStatus::Incomplete, Error};
        }
        if (Error != 0) return {TListingStatus::Unreadable, Error};
        if (!BeforeBatch) return Ended(HandOn(Files, Take, Work));
        for (size_t I = 0; I < Files.size(); I += SlowBatch) {
            BeforeBatch(int(I / SlowBatch));
            while (Pause && Pause()) {
                if (!Take({})) return FinishedOrStopped(false);
            }
            if (!HandOn(std::span(Files).subspan(I, std::min(SlowBatch, Files.size() - I)), Take,
                        Work)) {
                return FinishedOrStopped(false);
            }
        }
        return Ended(true);
    }
    bool DriveValid(char Letter) override {
        return Letter == 'C' || Letter == 'D' || Letter == 'F';
    }

    std::vector<TFileEntry> Files = SevenFiles;
    int Error = 0;          // non-zero: the directory cannot be read, for this reason
    bool CutShort = false;  // with Error: the Files are read, then the error ends the listing
    std::function<void(int)> BeforeBatch;
    std::function<bool()> Pause;
    std::function<void()> AfterListing;
    size_t SlowBatch = 1000;

private:
    TListingResult Ended(bool Finished) {
        if (Finished && AfterListing) AfterListing();
        return FinishedOrStopped(Finished);
    }
};

struct TKey {
    uint16_t Code;
    uint8_t Shift = 0;
};
using TKeys = std::vector<TKey>;

TKeys Downs(int N) {
    // Downs(0) is empty, so Pick(0) takes the item that is focused when the dialog opens.
    return TKeys(size_t(N), TKey{kbDown});
}

// Key groups joined in order.
TKeys Script(std::initializer_list<TKeys> Parts) {
    TKeys All;
    for (const TKeys& Part : Parts) All.insert(All.end(), Part.begin(), Part.end());
    return All;
}

// Picks the item N places below the first in the pick dialog of the selected input line.
TKeys Pick(int N) {
    // Up opens the pick dialog from the input line, and Enter closes it with the focus back on
    // that line, so picks can follow each other. Pick(5) is seven keys and lands on README.TXT,
    // entry 5 of SevenFiles counted from 0.
    return Script({{{kbUp}}, Downs(N), {{kbEnter}}});
}

// Enter closes the dialog with OK unless Cancel has the focus; the Cancel cases tab there first
// and then use this same key.
const TKeys Ok = {{kbEnter}};
const TKeys Tab = {{kbTab}};

std::string BoundsText(const TView& V) {
    // B lies one past the last cell: 22,4,57,18 is 35 wide and 14 high, which is why the frame
    // inside reads 0,0,35,14 in the dialog's own coordinates.
    const TRect R = V.GetBounds();
    return std::to_string(R.A.X) + "," + std::to_string(R.A.Y) + "," + std::to_string(R.B.X) + "," +
           std::to_string(R.B.Y);
}

const char* BuilderName(TListBuilder Builder) {
    // Builders are functions and are told apart by address; a null one gives "none".
    if (Builder == BuildFileList) return "files";
    if (Builder == BuildDriveList) return "drives";
    return Builder ? "other" : "none";
}

// A subview of D: its kind, bounds and settings; "*" marks D's current view.
std::string Describe(const TGroup& D, PView V) {
    std::string Text = BoundsText(*V);
    // Linked views are printed as places in D's view list, since pointers differ from run to run.
    // "link 1" is the entry after the frame, which has place 0.
    auto Index = [&D](const TView* P) { return std::to_string(D.IndexOf(P)); };
    if (dynamic_cast<PFrame>(V)) {
        Text = "frame " + Text;
    } else if (auto* Bar = dynamic_cast<PScrollBar>(V)) {
        Text = "scroll bar " + Text + ((Bar->Options & ofPostProcess) ? " keys" : "");
    } else if (auto* Line = dynamic_cast<PInputLine>(V)) {
        Text = "input line " + Text + " max " + std::to_string(Line->MaxLen);
    } else if (auto* Pick = dynamic_cast<PPickButton>(V)) {
        const TPickListRec& S = Pick->Source;
        Text = "pick button " + Text + " \"" + Pick->Title + "\" link " + Index(Pick->Link) + " " +
               BuilderName(S.Builder) + (S.List ? " list" : "") + " sel " +
               std::to_string(S.Selection) + (S.MultiSelect ? " multi" : "");
    } else if (auto* List = dynamic_cast<PPickListBox>(V)) {
        Text = "pick list box " + Text + " cols " + std::to_string(List->NumCols) + " bar " +
               Index(List->VScrollBar) + (List->NotifyFocus ? " notify" : "") +
               (List->MultiSelect ? " multi" : "") + " range " + std::to_string(List->Range);
    } else if (auto* Button = dynamic_cast<PButton>(V)) {
        Text = "button " + Text + " \"" + Button->Title + "\" cm " +
               std::to_string(Button->Command) + " flags " + std::to_string(Button->Flags);
    } else {
        Text = "view " + Text;
    }
    return (V == D.Current ? "* " : "  ") + Text;
}

// Runs a test procedure on a headless application with the console on a pipe; Esc is pressed
// whenever the keys are used up, so every dialog ends.
class DemoDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        int Fds[2];
        // The fixture keeps the write end open, so a blocking read of an empty pipe would wait for
        // ever; O_NONBLOCK makes it return. The ASSERT needs a function returning void, hence
        // SetUp and not a constructor.
        ASSERT_EQ(::pipe2(Fds, O_NONBLOCK | O_CLOEXEC), 0);
        ReadEnd = TFileDescriptor(Fds[0]);
        WriteEnd = TFileDescriptor(Fds[1]);
    }

    // What Test writes to the console after Keys.
    std::string Run(void (*Procedure)(), const TKeys& Keys, TConsoleOutput::TMode Mode) {
        // Keys are queued up front because Procedure returns only when its dialogs have closed,
        // which leaves no chance to press one later except from a hook.
        for (const TKey& K : Keys) T.Key(K.Code, K.Shift);
        T.Driver.FallbackKey = Fallback;
        TConsoleOutput Out(WriteEnd.Get(), Mode);
        TApplicationConsoleScreen Screen;
        Out.SetScreen(&Screen);
        {
            TScopedConsoleOutput UseOut(Out);
            Procedure();
        }
        // One application serves a whole table of cases, so a key left here would spill into the
        // next case.
        EXPECT_EQ(T.Driver.PendingInput(), 0u) << "keys left over";
        // Has to come before Written, so that text Out has kept is in the pipe when it is read.
        Out.WriteKept();
        return Written();
    }
    std::string Run(void (*Procedure)(), const TKeys& Keys) {
        return Run(Procedure, Keys, TConsoleOutput::TMode::Stream);
    }

    std::string Written() {
        std::string All;
        char Buf[4096];
        // An empty pipe gives -1 and ends the loop. Draining it completely also means that the
        // next Run returns only its own text.
        for (ssize_t N; (N = ::read(ReadEnd.Get(), Buf, sizeof Buf)) > 0;)
            All.append(Buf, size_t(N));
        return All;
    }

    TFakeOs Fake;
    // Declared before T, so the fake is in place when the application is built and is removed only
    // after the application has gone.
    TScopedOsServices UseFake{Fake};
    test::TTestApp<test::TProbeApp<TApplication>> T;
    uint16_t Fallback = kbEsc;  // pressed by Run whenever the keys are used up
    TFileDescriptor ReadEnd;
    TFileDescriptor WriteEnd;
};

struct TCase {
    const char* Name;
    TKeys Keys;
    std::string Output;
};

TEST_F(DemoDialogsTest, TheDialogsAreCentredWithTheirViewsInOrderAndTheFirstFocused) {
    struct TLayout {
        std::string Dialog;
        std::vector<std::string> Views;
    };
    const struct {
        void (*Procedure)();
        TLayout Expected;
    } Cases[] = {
        {Test1,
         {"\"Test\" 22,4,57,18 centred",
          {"  frame 0,0,35,14", "* input line 2,2,15,3 max 79",
           "  pick button 17,2,20,3 \"Test\" link 1 files sel 0", "  input line 2,4,15,5 max 79",
           "  pick button 17,4,20,5 \"Test\" link 3 drives sel 0",
           "  button 23,11,33,13 \"Cancel\" cm 11 flags 0",
           "  button 2,11,12,13 \"O~K~\" cm 10 flags 1"}}},
        {Test2,
         {"\"Test\" 10,2,69,21 centred",
          {"  frame 0,0,59,19", "  scroll bar 58,1,59,18 keys",
           "* pick list box 2,1,56,15 cols 3 bar 1 multi range 7",
           "  button 47,16,57,18 \"Cancel\" cm 11 flags 0",
           "  button 2,16,12,18 \"O~K~\" cm 10 flags 1"}}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Expected.Dialog);
        TLayout Seen;
        // With no keys queued, this hook sees the dialog just before the fallback Esc closes it.
        // Views is only appended to, so the expected lists hold only if the dialog is recorded
        // once.
        T.App->OnIdle = [&Seen] {
            auto* D = dynamic_cast<PDialog>(Desktop->Current);
            if (!D) return;
            // Comparing with the whole of ofCentered asks for each of its bits; a plain nonzero
            // test would accept a dialog centred one way only.
            Seen.Dialog = "\"" + D->Title + "\" " + BoundsText(*D) +
                          ((D->Options & ofCentered) == ofCentered ? " centred" : "");
            for (PView V : D->SubViews()) Seen.Views.push_back(Describe(*D, V));
        };
        EXPECT_EQ(Run(C.Procedure, {}), "") << "closed by Esc";
        EXPECT_EQ(Seen.Dialog, C.Expected.Dialog);
        EXPECT_EQ(Seen.Views, C.Expected.Views);
    }
}

TEST_F(DemoDialogsTest, Test1WritesTheFileRowAlwaysAndTheDriveRowWhenOneWasPicked) {
    // A file row is the listed name with its leading space, two blanks, the name without extension
    // and a blank, then the number: 33 where the entry gives one, otherwise 32. MAKEFILE has no
    // extension, and there the middle part is missing. With no file picked the row is still
    // written, empty, while a missing drive writes no row. Tab goes from the file line to the
    // drive line and then to Cancel, passing over the pick buttons.
    const TCase Cases[] = {
        {"OK at once", Ok, "\n"},
        {"a file", Script({Pick(5), Ok}), " README.TXT  README 32\n"},
        {"a file without extension", Script({Pick(3), Ok}), " MAKEFILE  32\n"},
        {"the first file", Script({Pick(0), Ok}), " AUTOEXEC.BAT  AUTOEXEC 32\n"},
        {"a read-only file", Script({Pick(4), Ok}), " NOTES.TXT  NOTES 33\n"},
        {"only a drive", Script({Tab, Pick(2), Ok}), "\nC:\\  C:\\\n"},
        {"a file and a drive", Script({Pick(5), Tab, Pick(3), Ok}),
         " README.TXT  README 32\nD:\\  D:\\\n"},
        {"the same button twice", Script({Pick(3), Pick(5), Ok}), " README.TXT  README 32\n"},
        {"a cancelled pick keeps the earlier one",
         Script({Pick(3), {{kbUp}, {kbDown}, {kbEsc}}, Ok}), " MAKEFILE  32\n"},
        {"typed text counts for nothing", Script({{{'x'}, {'y'}}, Tab, {{'z'}}, Ok}), "\n"},
        {"typed over a pick", Script({Pick(3), {{'x'}, {'y'}}, Ok}), " MAKEFILE  32\n"},
        {"Esc", Script({Pick(5), {{kbEsc}}}), ""},
        {"the Cancel button", Script({Pick(5), Tab, Tab, Ok}), ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(Run(Test1, C.Keys), C.Output);
    }
}

TEST_F(DemoDialogsTest, Test2WritesTheFocusedFileThenTheMarkedOnesInNameOrder) {
    const TKey Space{kbSpace};
    const TKey CtrlSpace{kbSpace, kbCtrlShift};
    // Space flips the mark and moves the focus down one, except on the last item. In the third
    // marking case it marks 0 and lands on 1, Down and Space mark 2, three Downs from 3 reach 6,
    // which is marked, and three Ups end on 3, MAKEFILE. The first line names the focused file
    // with its position, the others the marked files.
    const TCase Cases[] = {
        {"OK at once", Ok, " AUTOEXEC.BAT pos in col 0\n"},
        {"no marks", Script({Downs(5), Ok}), " README.TXT pos in col 5\n"},
        {"typed r and e find README.TXT after the blank",
         Script({{{test::CharKey('r')}, {test::CharKey('e')}}, Ok}), " README.TXT pos in col 5\n"},
        {"marks by Space, focus moved on",
         Script({{Space, {kbDown}, Space}, Downs(3), {Space, {kbUp}, {kbUp}, {kbUp}}, Ok}),
         " MAKEFILE pos in col 3\n AUTOEXEC.BAT\n CONFIG.SYS\n ZETA.C\n"},
        {"Ctrl+Space marks all, Space takes one back", Script({{CtrlSpace, Space}, Ok}),
         " BUILD.SH pos in col 1\n BUILD.SH\n CONFIG.SYS\n MAKEFILE\n NOTES.TXT\n README.TXT\n"
         " ZETA.C\n"},
        {"Esc after marks", Script({{CtrlSpace, {kbEsc}}}), ""},
        {"the Cancel button", Script({{Space}, Tab, Ok}), ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(Run(Test2, C.Keys), C.Output);
    }
}

TEST_F(DemoDialogsTest, FilteredTest2NarrowsByTypingAndKeepsTheHiddenMarks) {
    const auto Typed = [](std::string_view Text) {
        TKeys Keys;
        for (char Ch : Text) Keys.push_back({test::CharKey(Ch)});
        return Keys;
    };
    const TCase Cases[] = {
        {"Enter at once", {{kbEnter}}, " AUTOEXEC.BAT pos in col 0\n"},
        {"typed txt: NOTES.TXT and README.TXT", Script({Typed("txt"), {{kbDown}, {kbEnter}}}),
         " README.TXT pos in col 5\n"},
        {"marked, then hidden by the filter",
         Script({Typed("sh"), {{kbTab}}, Typed("zz"), {{kbEnter}}}), " BUILD.SH\n"},
        {"Esc clears the filter, then cancels", Script({Typed("sh"), {{kbEsc}, {kbEsc}}}), ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(Run(FilteredTest2, C.Keys), C.Output);
    }
}

TEST_F(DemoDialogsTest, Test2OverAnEmptyDirectoryWritesNothing) {
    // One file shows that the keys close the dialog with OK.
    const struct {
        std::vector<TFileEntry> Files;
        std::string Output;
    } Cases[] = {
        {{}, ""},
        {{{"ONLY.TXT"}}, " ONLY.TXT pos in col 0\n ONLY.TXT\n"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Files.size());
        Fake.Files = C.Files;
        // Space marks the single file and Ctrl+Space leaves it marked, so ONLY.TXT appears twice:
        // once as the focused file and once as a marked one.
        EXPECT_EQ(Run(Test2, Script({{{kbSpace}, {kbSpace, kbCtrlShift}}, Ok})), C.Output);
    }
}

TEST_F(DemoDialogsTest, AFolderThatCannotBeReadSaysSoInPlaceOfTheItems) {
    const struct {
        const char* Name;
        int Error;
        bool CutShort;
        std::vector<TFileEntry> Files;
        std::string Row;  // the list's first row, between its frame's sides
    } Folders[] = {
        {"unreadable", EACCES, false, SevenFiles, "cannot read this folder: Permission denied"},
        {"gone", ENOENT, false, {}, "cannot read this folder: No such file or directory"},
        {"empty", 0, false, {}, "<empty>"},
        {"cut short", EIO, true, {}, "cannot read all of this folder: Input/output error"},
    };
    // Test1's file button and Test2. Once the list shows, Enter is tried on it (it takes
    // nothing), then OK. No fallback key: it could close the dialog before its first idle pass.
    const struct {
        const char* Name;
        void (*Procedure)();
        TKeys Open, Then;
        std::string Output;
    } Lists[] = {
        {"the pick button", Test1, {{kbUp}}, {{kbDown}, {kbEnter}, {kbEnter}}, "\n"},
        {"Test2", Test2, {}, {{kbSpace}, {kbDown}, {kbEnter}}, ""},
    };
    Fallback = 0;
    for (const auto& F : Folders) {
        for (const auto& L : Lists) {
            SCOPED_TRACE(testing::Message() << F.Name << ", " << L.Name);
            Fake.Error = F.Error;
            Fake.CutShort = F.CutShort;
            Fake.Files = F.Files;
            std::vector<std::string> Rows;
            T.App->OnIdle = [&] {
                if (!Rows.empty()) return;
                for (int Y = 0; Y < 25; ++Y) {
                    const std::string Row = T.Row(Y);
                    if (Row.find("folder") != std::string::npos ||
                        Row.find("<empty>") != std::string::npos) {
                        Rows.push_back(Row);
                    }
                }
                if (!Rows.empty()) {
                    for (const TKey& K : L.Then) T.Key(K.Code, K.Shift);
                }
            };
            EXPECT_EQ(Run(L.Procedure, L.Open), L.Output);
            ASSERT_EQ(Rows.size(), 1u);
            EXPECT_NE(Rows[0].find(" " + F.Row + " "), std::string::npos) << Rows[0];
        }
    }
}

// Every view under V, V included.
void ForEachView(PView V, const std::function<void(PView)>& Action) {
    Action(V);
    if (auto* G = dynamic_cast<PGroup>(V)) {
        for (PView Sub : G->SubViews()) ForEachView(Sub, Action);
    }
}

TEST_F(DemoDialogsTest, Test1AndItsPickDialogStayInViewWhileTheScreenChangesSize) {
    // The desktop bounds of Test1 (centred) and of the pick dialog, which opened at the file
    // input line and is moved back only as far as the desktop demands.
    const struct TStep {
        int Cols, Rows;
        // At 60x18 the desktop is 60 by 16, so Test1 centres at (60-35)/2 = 12 and (16-14)/2 = 1,
        // and the 37 wide pick dialog moves left to 60-37 = 23. At 30x8 neither fits and both go
        // to 0,0. Back at 80x25 Test1 is centred again, but the pick dialog stays at 0,0, since
        // nothing forces it to move.
        TRect Test1, Pick;
    } Steps[] = {
        {80, 25, {22, 4, 57, 18}, {24, 7, 61, 15}}, {60, 18, {12, 1, 47, 15}, {23, 7, 60, 15}},
        {30, 8, {0, 0, 35, 14}, {0, 0, 37, 8}},     {3, 1, {0, 0, 35, 14}, {0, 0, 37, 8}},
        {80, 25, {22, 4, 57, 18}, {0, 0, 37, 8}},
    };
    size_t Next = 0;
    // The hook installs itself again after each resize, so it captures itself by reference and has
    // to be a named std::function that lives until Run returns.
    std::function<void()> Check = [&] {
        const TStep& S = Steps[Next];
        SCOPED_TRACE(testing::Message() << S.Cols << "x" << S.Rows);
        const std::vector<PView>& Windows = Desktop->SubViews();
        ASSERT_EQ(Windows.size(), 3u) << "the background, Test1 and the pick dialog";
        EXPECT_EQ(Windows[1]->GetBounds(), S.Test1);
        EXPECT_EQ(Windows[2]->GetBounds(), S.Pick);
        EXPECT_EQ(Desktop->Current, Windows[2]);
        ForEachView(T.App.get(), [](PView V) {
            EXPECT_GE(V->Size.X, 0);
            EXPECT_GE(V->Size.Y, 0);
        });
        // After the last size the keys finish both dialogs: Down and Enter pick the second file,
        // and the other Enter is OK in Test1. The fallback is switched back on, as the earlier
        // steps had turned it off.
        if (++Next == std::size(Steps)) {
            for (uint16_t K : {kbDown, kbEnter, kbEnter}) T.Key(K);  // BUILD.SH, then OK
            T.Driver.FallbackKey = kbEsc;
            return;
        }
        // With Esc still as fallback, the pick dialog would be closed while the test waits for the
        // new size.
        T.Driver.FallbackKey = 0;  // the next idle pass comes after the resize
        T.Driver.Resize(Steps[Next].Cols, Steps[Next].Rows);
        T.App->OnIdle = Check;
    };
    T.App->OnIdle = Check;
    EXPECT_EQ(Run(Test1, {{kbUp}}), " BUILD.SH  BUILD 32\n");
    // Proves that the checks in the hook ran for each size and did not stop half way.
    EXPECT_EQ(Next, std::size(Steps));
}

TEST_F(DemoDialogsTest, NamesComeOutAsTheScreenShowsThemAndNoControlCodeIsWritten) {
    // In Text order: an escape's backslash sorts before letters, UTF-8 after ASCII.
    Fake.Files = {{"日本語.txt"},
                  {"Отчёт.txt"},
                  {"evil\xe2\x80\xaetxt.exe"},
                  {"bad\xff.txt"},
                  {"\x1b[2Jclear"}};
    const struct {
        const char* Name;
        void (*Procedure)();
        TKeys Keys;
        TConsoleOutput::TMode Mode;
        std::string Output;
    } Cases[] = {
        {"Test1 on a pipe", Test1, Script({Pick(4), Ok}), TConsoleOutput::TMode::Stream,
         " 日本語.txt  日本語 32\n"},
        {"Test1 on the terminal", Test1, Script({Pick(3), Ok}), TConsoleOutput::TMode::Screen,
         " Отчёт.txt  Отчёт 32\n"},
        {"Test2 with all marked", Test2, Script({{{kbSpace, kbCtrlShift}}, Ok}),
         TConsoleOutput::TMode::Stream,
         " \\x1B[2Jclear pos in col 0\n \\x1B[2Jclear\n bad\\xFF.txt\n"
         " evil\\u{202E}txt.exe\n Отчёт.txt\n 日本語.txt\n"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Output = Run(C.Procedure, C.Keys, C.Mode);
        EXPECT_EQ(Output, C.Output);
        EXPECT_TRUE(IsValidUtf8(Output));
        EXPECT_TRUE(std::none_of(Output.begin(), Output.end(), [](char Ch) {
            return (uint8_t(Ch) < 0x20 && Ch != '\n') || Ch == 0x7F;
        })) << "no control code";
    }
    const std::string Painted = " Отчёт.txt  Отчёт 32";
    EXPECT_EQ(T.Driver.RowText(0).substr(0, Painted.size()), Painted);
}

TEST_F(DemoDialogsTest, ALongListingCountsOnScreenAndEscOpensNoDialog) {
    // 20 batches of 1000 files, 100 ms apart. The box shows at 300 ms and counts again every
    // 200 ms; Esc comes before batch 9 (and, for Test1, Enter after it).
    Fake.Files.clear();
    // Starting at 100000 keeps six digits in each name, so name order equals number order and
    // F100000 comes first.
    for (int I = 0; I < 20000; ++I) Fake.Files.push_back({"F" + std::to_string(100000 + I)});
    // No automatic Esc here: the listing has to be stopped by the one pressed in BeforeBatch.
    Fallback = 0;
    const struct {
        const char* Name;
        void (*Procedure)();
        TKeys Keys;
        TKeys AfterEsc;
        std::string Output;
    } Cases[] = {
        {"Test2", Test2, {}, {}, ""},
        // Enter closes Test1 with OK: had the pick dialog opened, it would have picked a file.
        {"the file button of Test1", Test1, {{kbUp}}, {{kbEnter}}, "\n"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        int Batches = 0;
        std::string Shown;
        Fake.BeforeBatch = [&](int Batch) {
            ++Batches;
            // The clock moves before the batch is taken, so batch 8 arrives at 900 ms. That is
            // also when the box counts, after 300, 500 and 700, and nine batches make the 9,000
            // expected below.
            T.Driver.AdvanceMs(100);
            if (Batch != 9) return;
            for (int Y = 0; Y < 25; ++Y) {
                if (T.Driver.RowText(Y).find("Reading") != std::string::npos) {
                    Shown = T.Driver.RowText(Y);
                }
            }
            // Pressed before batch 9 is handed over, so Take refuses that very batch and the count
            // of batches stops at 10. The row was copied first, as the box goes away with the
            // listing.
            T.Key(kbEsc);
            for (const TKey& K : C.AfterEsc) T.Key(K.Code, K.Shift);
        };
        bool Idled = false;
        T.App->OnIdle = [&Idled] { Idled = true; };
        EXPECT_EQ(Run(C.Procedure, C.Keys), C.Output);
        EXPECT_EQ(Batches, 10) << "stopped after the batch during which Esc came";
        EXPECT_NE(Shown.find(" Reading files\u2026 9,000 "), std::string::npos) << Shown;
        // Test1 runs its own dialog before and after the listing, so an idle pass there proves
        // nothing; for Test2 one would mean that its dialog had opened.
        if (C.Procedure == Test2) {
            EXPECT_FALSE(Idled) << "no dialog loop ran";
        }
        for (int Y = 0; Y < 25; ++Y) EXPECT_EQ(T.Row(Y).find("Reading"), std::string::npos);
    }

    // And the next listing, a quick one, opens its dialog as ever.
    Fake.BeforeBatch = nullptr;
    // OK closes the dialog this time, and Esc is back for the case that the keys do not suffice.
    Fallback = kbEsc;
    EXPECT_EQ(Run(Test2, Ok), " F100000 pos in col 0\n");
}

TEST_F(DemoDialogsTest, WhileABatchIsSlowTheBoxCountsOnAndEscStopsTheListing) {
    // The first batch keeps the listing waiting: a pause every 100 ms; Esc comes with the
    // fifth, once the box shows.
    Fake.BeforeBatch = [](int) {};
    int Pauses = 0;
    std::string Shown;
    Fake.Pause = [&] {
        if (Pauses == 10) return false;
        T.Driver.AdvanceMs(100);
        if (++Pauses == 5) {
            for (int Y = 0; Y < 25; ++Y) {
                if (T.Row(Y).find("Reading") != std::string::npos) Shown = T.Row(Y);
            }
            T.Key(kbEsc);
        }
        return true;
    };
    Fallback = 0;
    EXPECT_EQ(Run(Test2, {}), "");
    EXPECT_EQ(Pauses, 5) << "stopped at the pause during which Esc came";
    EXPECT_NE(Shown.find(" Reading files\u2026 0 "), std::string::npos) << Shown;
}

TEST_F(DemoDialogsTest, EscWhileTheListIsFilledOpensNoDialog) {
    // 70,000 files in one slow batch: the box shows while they are read, and Enter and Esc
    // come once they are all read, while they are put in order into the list. The box drops
    // the Enter; had the dialog opened, the Enter would have closed it with OK.
    Fake.Files.clear();
    for (int I = 0; I < 70000; ++I) Fake.Files.push_back({"F" + std::to_string(900000 - I)});
    Fake.SlowBatch = Fake.Files.size();
    Fake.BeforeBatch = [this](int) { T.Driver.AdvanceMs(400); };
    Fake.AfterListing = [this] {
        T.Key(kbEnter);
        T.Key(kbEsc);
    };
    Fallback = 0;
    EXPECT_EQ(Run(Test2, {}), "");
}

TEST_F(DemoDialogsTest, OnTheTerminalTheLinesArePaintedOnceTheDialogHasGoneAndKept) {
    EXPECT_EQ(Run(Test1, Script({Pick(5), Tab, Pick(2), Ok}), TConsoleOutput::TMode::Screen),
              " README.TXT  README 32\nC:\\  C:\\\n");
    // Shown without a further flush of the application.
    EXPECT_EQ(T.Driver.RowText(0).substr(0, 22), " README.TXT  README 32");
    auto Desktop = [](int Cols) {
        std::string Row;
        for (int I = 0; I < Cols; ++I) Row += "░";
        return Row;
    };
    EXPECT_EQ(T.Driver.RowText(1), "C:\\  C:\\" + Desktop(72));
    for (int Y = 2; Y < 24; ++Y) EXPECT_EQ(T.Driver.RowText(Y), Desktop(80)) << "row " << Y;
}

}  // namespace
}  // namespace tui
