// Bytes to the terminal: the screen writer's output for one Down key in a 3-column list of an
// 80x25 dialog over the desktop, and for a full repaint of that screen, in 16 colours and in
// 24-bit colours.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/list_viewer.h>
#include <picklist/framework/program/program.h>
#include <picklist/platform/terminal/headless_driver.h>
#include <picklist/platform/terminal/internal/screen_writer.h>

namespace tui {
namespace {

// The colour forms and their targets.
struct TColours {
    const char* Name;
    TScreenWriter::TOptions Options;
    double DownAverageTarget;
    size_t DownWorstTarget;
    size_t RepaintTarget;
};
constexpr TColours ColourForms[] = {
    {"16 colours", {}, 64, 100, 6 * size_t{1024}},
    {"24-bit colours", {.TrueColour = true}, 100, 160, 6 * size_t{1024}},
};

// File names of varying length.
class TFileList : public TListViewer {
public:
    using TListViewer::TListViewer;
    std::string GetText(int Item, int /*MaxLen*/) override {
        static const char* const Stems[] = {"README", "AUTOEXEC", "CONFIG", "PICK", "IO"};
        static const char* const Exts[] = {".TXT", ".BAT", ".SYS", ".PAS", ".EXE", ".DAT"};
        return Stems[Item % 5] + std::to_string(Item) + Exts[Item % 6];
    }
};

// Renders the frames a program shows and counts the bytes the writer produces for them.
class TTerminal {
public:
    TTerminal(PProgram AApp, THeadlessDriver& ADriver, TScreenWriter::TOptions Options)
        : App(AApp), Driver(ADriver), Writer(Options) {}

    // The bytes that bring the terminal to the program's current screen and cursor.
    size_t Update() {
        App->Flush();
        std::string Out;
        Writer.Render(Shown, App->Screen.Cells, App->Screen.Cols, App->Screen.Rows, Out);
        Writer.PlaceCursor(Driver.CursorX(), Driver.CursorY(), Driver.CursorVisible(),
                           Driver.CursorInsert(), Out);
        Shown = App->Screen.Cells;
        return Out.size();
    }

private:
    PProgram App;
    THeadlessDriver& Driver;
    TScreenWriter Writer;
    std::vector<TScreenCell> Shown;
};

// A page of Down keys in the forms of Colours; true when within their targets.
bool Measure(const TColours& Colours) {
    THeadlessDriver Driver(80, 25);
    auto App = std::make_unique<TApplication>(TApplicationOptions{.Driver = &Driver});
    App->InitViews();
    auto* D = new TDialog(TRect(0, 0, 80, 25), "Files");
    auto* Bar = new TScrollBar(TRect(78, 1, 79, 24));
    D->Insert(Bar);
    auto* List = new TFileList(TRect(1, 1, 78, 24), 3, nullptr, Bar);
    List->SetRange(500);
    D->Insert(List);
    App->Insert(D);
    App->DrawView();

    TTerminal Terminal(App.get(), Driver, Colours.Options);
    size_t Repaint = Terminal.Update();
    // Down through the first page: every move stays on screen; the last one scrolls a column.
    const int Page = List->Size.Y * List->NumCols;
    size_t Total = 0, Worst = 0;
    for (int I = 0; I < Page - 1; ++I) {
        TEvent E = TEvent::Key(kbDown);
        List->HandleEvent(E);
        size_t Bytes = Terminal.Update();
        Total += Bytes;
        Worst = std::max(Worst, Bytes);
    }
    TEvent E = TEvent::Key(kbDown);
    List->HandleEvent(E);
    size_t Scroll = Terminal.Update();

    const double Average = double(Total) / (Page - 1);
    std::printf("%s:\n", Colours.Name);
    std::printf(
        "  Down key: %.1f bytes on average (target <= %.0f), %zu at most (target <= %zu), "
        "over %d moves\n",
        Average, Colours.DownAverageTarget, Worst, Colours.DownWorstTarget, Page - 1);
    std::printf("  Down key that scrolls a column in: %zu bytes\n", Scroll);
    std::printf("  full repaint: %zu bytes (target <= %zu)\n", Repaint, Colours.RepaintTarget);
    App.reset();
    return Average <= Colours.DownAverageTarget && Worst <= Colours.DownWorstTarget &&
           Repaint <= Colours.RepaintTarget;
}

int Run() {
    bool Met = true;
    for (const TColours& Colours : ColourForms) Met = Measure(Colours) && Met;
    std::printf("targets: %s\n", Met ? "met" : "missed");
    return Met ? 0 : 1;
}

}  // namespace
}  // namespace tui

int main() {
    return tui::Run();
}
