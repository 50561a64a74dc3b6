// Fuzz target of the whole program: the demonstration application on a headless driver, fed
// keys, mouse reports, resizes and clock steps from the input, over a folder of a few files
// so that both test dialogs and the pick dialog have lists to show. Every frame is checked: it
// has the current size, the cursor (when shown) is on the screen, no cell holds a control byte
// or a broken wide character, and after a resize every window starts its top line in view. At
// the end any held button is released, and Alt+X (after an Esc for each dialog or menu still
// open) must end the program. The result lines must hold no control byte but their line ends.
// The sanitizers of the build catch the rest.
//
// The input is a list of 4-byte steps: an operation byte and three arguments.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <picklist/framework/program/desktop.h>
#include <picklist/framework/views/window.h>
#include <picklist/platform/system/internal/console_output.h>
#include <picklist/platform/system/internal/file_descriptor.h>
#include <picklist/platform/system/os_services.h>
#include <picklist/platform/terminal/headless_driver.h>
#include <picklist/platform/terminal/key_codes.h>

#include "app/demo_app.h"

namespace tui {
namespace {

void Check(bool Condition, const char* What) {
    if (Condition) return;
    std::fprintf(stderr, "demo_app_fuzz: %s\n", What);
    std::abort();
}

// The keys a step picks from (Alt+X is left to the end, and to the raw keys); the last ones
// type a, E, R, M, '.' and '`'.
constexpr uint16_t Keys[] = {
    kbUp,       kbDown,  kbLeft, kbRight,    kbHome,      kbEnd,       kbPgUp,     kbPgDn, kbTab,
    kbShiftTab, kbEnter, kbEsc,  kbSpace,    kbAltSpace,  kbF3,        kbF4,       kbF10,  kbAltT,
    kbBack,     kbDel,   kbIns,  kbCtrlLeft, kbCtrlRight, kbAltS,      kbAltC,     kbAltO, 0x1E61,
    0x1245,     0x1352,  0x324D, 0x342E,     0x2960,      kbCtrlEnter, kbShiftIns,
};
constexpr uint8_t Modifiers[] = {0, kbShift, kbCtrlShift, kbAltShift};
constexpr uint8_t Buttons[] = {mbLeftButton, mbRightButton, mbMiddleButton};
constexpr int MaxCols = 160;
constexpr int MaxRows = 60;
// Alt+X tries at the end, an Esc before each but the first.
constexpr int EndingTries = 8;

enum TOp : uint8_t { opKey, opKey2, opKey3, opMouse, opMouse2, opResize, opClock, opRawKey };

// Hands out one step of the input at each poll, with an empty poll after each (so that the
// program goes idle and shows a frame between two events), then the ending.
class TFuzzDriver : public THeadlessDriver {
public:
    TFuzzDriver(const uint8_t* AData, size_t ASize) : Data(AData), Size(ASize) {}

    bool Poll(TInputRecord& Out, int TimeoutMs) override {
        if (THeadlessDriver::Poll(Out, 0)) return true;
        if ((Breathe = !Breathe)) return THeadlessDriver::Poll(Out, TimeoutMs < 0 ? 0 : TimeoutMs);
        if (At < Size) {
            Step();
        } else {
            End();
        }
        return THeadlessDriver::Poll(Out, 0);
    }

    void Flush(const std::vector<TScreenCell>& Cells, int ACursorX, int ACursorY,
               bool ACursorVisible, bool AInsert) override {
        Check(Cells.size() == size_t(Columns()) * size_t(Rows()), "a frame of another size");
        Check(!ACursorVisible ||
                  (ACursorX >= 0 && ACursorX < Columns() && ACursorY >= 0 && ACursorY < Rows()),
              "the cursor is off the screen");
        CheckCells(Cells);
        if (std::exchange(Resized, false)) CheckWindowsInView();
        THeadlessDriver::Flush(Cells, ACursorX, ACursorY, ACursorVisible, AInsert);
    }

private:
    uint8_t Next() { return At < Size ? Data[At++] : 0; }

    void Step() {
        const uint8_t Op = Next() % 8, A = Next(), B = Next(), C = Next();
        switch (Op) {
            case opKey:
            case opKey2:
            case opKey3:
                PushKey(Keys[A % std::size(Keys)], Modifiers[B % std::size(Modifiers)]);
                break;
            case opMouse:
            case opMouse2:
                Mouse(A, B, C);
                break;
            case opResize:
                Resize(1 + A % MaxCols, 1 + B % MaxRows);
                Resized = true;
                break;
            case opClock:
                AdvanceMs(uint64_t(A) * 8);
                break;
            default:
                PushKey(uint16_t(A | B << 8), C & (kbShift | kbCtrlShift | kbAltShift));
                break;
        }
    }

    // A press, release, move or wheel turn somewhere on the screen or just beyond its edges.
    void Mouse(uint8_t A, uint8_t B, uint8_t C) {
        const auto What = static_cast<TMouseRecord::Action>(A % 5);
        const uint8_t Button = Buttons[A / 5 % std::size(Buttons)];
        X = B % (Columns() + 2);
        Y = C % (Rows() + 2);
        if (What == TMouseRecord::Press) Held |= Button;
        if (What == TMouseRecord::Release) Held &= uint8_t(~Button);
        const bool WithButton = What == TMouseRecord::Press || What == TMouseRecord::Release;
        PushMouse(What, X, Y, WithButton ? Button : 0);
    }

    void End() {
        for (uint8_t Button : Buttons) {
            if (Held & Button) PushMouse(TMouseRecord::Release, X, Y, Button);
        }
        Held = 0;
        Check(Tries < EndingTries, "Alt+X (after Esc) does not end the program");
        if (Tries++ > 0) PushKey(kbEsc);
        PushKey(kbAltX);
    }

    // Every window on a desktop that has cells starts its top line in view.
    static void CheckWindowsInView() {
        if (!Desktop || Desktop->Size.X <= 0 || Desktop->Size.Y <= 0) return;
        for (PView V : Desktop->SubViews()) {
            if (!dynamic_cast<TWindow*>(V) || !(V->State & sfVisible)) continue;
            Check(V->Origin.X >= 0 && V->Origin.X < Desktop->Size.X && V->Origin.Y >= 0 &&
                      V->Origin.Y < Desktop->Size.Y,
                  "a window's top line is out of view after a resize");
        }
    }

    static void CheckCells(const std::vector<TScreenCell>& Cells) {
        for (size_t I = 0; I < Cells.size(); ++I) {
            const TScreenCell& Cell = Cells[I];
            Check(Cell.Size <= TScreenCell::TextCapacity, "a cell's text overflows");
            for (char Byte : Cell.Text()) {
                const auto Code = static_cast<uint8_t>(Byte);
                Check(Code >= 0x20 && Code != 0x7F, "a control byte on the screen");
            }
            const bool AfterWide = I > 0 && Cells[I - 1].IsWide();
            Check(Cell.IsTail() == AfterWide, "a wide character without its right half");
        }
    }

    const uint8_t* Data;
    size_t Size;
    size_t At = 0;
    bool Breathe = false;
    bool Resized = false;  // the next frame follows a resize
    int Tries = 0;
    uint8_t Held = 0;  // the buttons pressed and not released
    int X = 0;
    int Y = 0;
};

// The files that the lists show, from memory, so that the process keeps its folder (the
// fuzzer's relative corpus paths) and leaves nothing behind: plain and long names, names
// that meet once cut, names with control characters and with UTF-8, a read-only file and a
// directory entry.
class TFixtureFiles : public TOsServices {
public:
    TFixtureFiles() {
        const std::string Long(240, 'L');
        for (const std::string& Name :
             {std::string("README.TXT"), std::string("MAKEFILE"), std::string("app.cpp"),
              std::string("app.h"), std::string("caf\xc3\xa9.txt"),
              std::string("tab\tand\x1b[2J.txt"), std::string("\xff\xfe.bin"), Long + "_first.txt",
              Long + "_second.txt"}) {
            Files.push_back({Name});
        }
        Files.push_back({"NOTES.TXT", 33});
        Files.push_back({"SUBDIR", 16});
    }
    TListingResult ListFiles(const TFileBatchSink& Take, const TFileBatchWork& Work) override {
        return FinishedOrStopped(HandOn(Files, Take, Work));
    }

private:
    std::vector<TFileEntry> Files;
};

// The result lines written while the program ran.
std::string Written(int Fd) {
    std::string Bytes(size_t(::lseek(Fd, 0, SEEK_END)), '\0');
    if (!Bytes.empty()) Check(::pread(Fd, Bytes.data(), Bytes.size(), 0) >= 0, "cannot read back");
    return Bytes;
}

}  // namespace
}  // namespace tui

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace tui;
    static TFixtureFiles Fixture;
    static const TScopedOsServices UseFixture(Fixture);
    TFileDescriptor Lines(::memfd_create("demo_app_fuzz", MFD_CLOEXEC));
    Check(Lines.Valid(), "cannot make the file for the result lines");
    TConsoleOutput Out(Lines.Get(), TConsoleOutput::TMode::Stream);
    TScopedConsoleOutput UseOut(Out);
    TFuzzDriver Driver(Data, Size);
    {
        TDemoApp App({.Driver = &Driver});
        App.Run();
    }
    for (char Byte : Written(Lines.Get())) {
        const auto Code = static_cast<uint8_t>(Byte);
        Check(Code == '\n' || (Code >= 0x20 && Code != 0x7F), "a control byte in the results");
    }
    return 0;
}
