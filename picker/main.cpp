// picklist: the items from the arguments or standard input, the pick dialog on the terminal,
// the Values taken on standard output, and an exit status for each way out.
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include <picklist/framework/program/program.h>
#include <picklist/platform/system/internal/file_descriptor.h>
#include <picklist/platform/terminal/internal/terminal_driver.h>

#include "picker/heap_tuning.h"
#include "picker/input_blocks.h"
#include "picker/options.h"
#include "picker/pick_list.h"
#include "picker/pick_screen.h"
#include "picker/progress_line.h"
#include "programs/fatal.h"

namespace {

using namespace tui;
using namespace tui::picker;

enum : int { ExitTaken = 0, ExitCancelled = 1, ExitError = 2, ExitInterrupted = 130 };

constexpr const char* NoItems = "picklist: no items to pick from\n";
// How long standard input may take to end before the dialog shows while it is still read.
constexpr auto FirstFrameWait = std::chrono::milliseconds(20);
constexpr auto FirstLinesWait = std::chrono::milliseconds(250);

// Standard input read on a thread of its own into a builder, while the dialog runs. The
// process ends with _Exit, so the thread may still be reading then.
class TStdinReader {
public:
    TStdinReader(TPickListBuilder& Builder, char Separator)
        : Thread([this, &Builder, Separator] {
              const bool Read = ReadBlocks(
                  STDIN_FILENO, Separator, [] {},
                  [&](TBlock Block) { Builder.Add(std::move(Block), Separator); });
              const int ReadError = errno;
              std::lock_guard Hold(Lock);
              Ok = Read;
              Error = ReadError;
              Ended = true;
              EndedChanged.notify_all();
          }) {
        Thread.detach();
    }

    // Whether the input ended within Wait.
    bool WaitForEnd(std::chrono::milliseconds Wait) {
        std::unique_lock Hold(Lock);
        return EndedChanged.wait_for(Hold, Wait, [this] { return Ended.load(); });
    }

    std::atomic<bool> Ended = false;
    bool Ok = true;  // once Ended
    int Error = 0;

private:
    std::mutex Lock;
    std::condition_variable EndedChanged;
    std::thread Thread;  // last: it starts once the rest is made
};

int Complain(const std::string& Message) {
    std::fprintf(stderr, "picklist: %s\n", Message.c_str());
    return ExitError;
}

bool ReadItems(const TPickOptions& Options, TPickListBuilder& Builder) {
    if (!Options.Items.empty()) {
        // One block of NUL-ended items: an argument cannot hold a NUL.
        std::string Items;
        for (const std::string& Item : Options.Items) Items.append(Item).push_back('\0');
        Builder.Add(BlockOf(Items), '\0');
        return true;
    }
    TProgressLine Progress;
    const char Separator = Options.Read0 ? '\0' : '\n';
    return ReadBlocks(
        STDIN_FILENO, Separator, [&] { Progress.Tick(Builder.Count()); },
        [&](TBlock Block) { Builder.Add(std::move(Block), Separator); });
}

// The terminal, all of it or, with --height, a band of rows at its bottom.
std::unique_ptr<TTerminalDriver> OpenTerminal(const TPickOptions& Options, std::string& Error) {
    TTerminalDriver::TOptions Mode;
    Mode.BandRows = Options.Height.Value;
    Mode.BandPercent = Options.Height.Percent;
    return TTerminalDriver::Open(Error, Mode);
}

// Ends the program as SIGINT would have, so that a calling shell sees the interrupt.
[[noreturn]] void EndAsInterrupted() {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    std::_Exit(ExitInterrupted);
}

// Writes the Values of Chosen and closes standard output, so that a reader goes on at once. A
// reader that is gone ends the program by SIGPIPE, as it ends any filter in a pipeline.
int WriteChosen(const TPickList& Items, std::span<const TPickItem* const> Chosen,
                const TPickOptions& Options) {
    std::signal(SIGPIPE, SIG_DFL);
    const std::string Out = FormOutput(Items, Chosen, Options.Print0);
    if (!WriteAll(STDOUT_FILENO, Out) || ::close(STDOUT_FILENO) != 0) {
        return Complain(std::string("cannot write standard output: ") + std::strerror(errno));
    }
    return ExitTaken;
}

int Finish(const TDialogResult& Result, const TPickList& Items, const TPickOptions& Options) {
    switch (Result.Outcome) {
        case TOutcome::Interrupted:
            EndAsInterrupted();
        case TOutcome::Cancelled:
            return ExitCancelled;
        case TOutcome::Empty:
            if (!Options.Exit0) std::fputs(NoItems, stderr);
            return ExitCancelled;
        case TOutcome::Taken:
            break;
    }
    return WriteChosen(Items, Result.Chosen, Options);
}

// Runs the dialog on the terminal, restores the terminal, writes the result and ends the
// process at once: the output is out and flushed, and releasing millions of items one by one
// would take longer than all that came before; the system takes the memory back whole.
// With Reading the input is still read: its lines join the list as they come.
[[noreturn]] void PickAndEnd(TPickList& Items, const TPickOptions& Options, TTerminalDriver& Driver,
                             const TReading* Reading = nullptr) {
    TPickApp App({.Driver = &Driver});
    App.InitViews();
    App.DrawView();
    const TDialogResult Result = RunPickDialog(Items, Options, Reading);
    Driver.Shutdown();
    std::_Exit(Finish(Result, Items, Options));
}

// Reads all the items first, then shows them on a terminal of their own unless Show is false
// (ExitError then means that they were read well).
int ReadThenPick(const TPickOptions& Options, TPickListBuilder& Builder, bool Show = true) {
    if (!ReadItems(Options, Builder)) {
        return Complain(std::string("cannot read standard input: ") + std::strerror(errno));
    }
    TPickList Items = Builder.Finish();
    if (Items.List->Count == 0) {
        if (!Options.Exit0) std::fputs(NoItems, stderr);
        return ExitCancelled;
    }
    if (Options.Select1 && Items.List->Count == 1) {
        const TPickItem* Only = static_cast<const TPickItem*>(Items.List->At(0));
        return WriteChosen(Items, {&Only, 1}, Options);
    }
    if (!Show) return ExitError;
    std::string Error;
    std::unique_ptr<TTerminalDriver> Driver = OpenTerminal(Options, Error);
    if (!Driver) return Complain("no terminal: " + Error);
    try {
        PickAndEnd(Items, Options, *Driver);
    } catch (const std::exception& E) {  // the terminal gone, ...
        FatalError(FatalReason(E));
    }
}

// Standard input shown as it is read: the dialog comes once the terminal is ready and the
// input has ended or FirstFrameWait is over, whichever is first.
int PickWhileReading(const TPickOptions& Options, TPickListBuilder& Builder,
                     TTerminalDriver& Driver) {
    TStdinReader Reader(Builder, Options.Read0 ? '\0' : '\n');
    try {
        if (!Reader.WaitForEnd(FirstFrameWait)) {
            TPickList Items;
            Items.List = std::make_unique<TPickCollection>(16, 16);
            Items.List->Order = Options.Order;
            // The first lines' widths lay the list out: a moment more for them (an input that
            // has written nothing yet only delays an empty dialog).
            for (auto Waited = std::chrono::milliseconds(0);
                 Items.List->Count == 0 && !Reader.Ended && Waited < FirstLinesWait;
                 Waited += std::chrono::milliseconds(1)) {
                std::vector<PPickItem> First = Builder.TakeMade(Items);
                if (!First.empty()) {
                    Builder.JoinItems(*Items.List, std::move(First), -1);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            // An input that ended meanwhile, with nothing taken yet, is shown whole.
            if (Items.List->Count > 0 || !Reader.WaitForEnd(std::chrono::milliseconds(0))) {
                const TReading Reading{Builder, Reader.Ended};
                PickAndEnd(Items, Options, Driver, &Reading);
            }
        }
        if (!Reader.Ok) {
            Driver.Shutdown();
            return Complain(std::string("cannot read standard input: ") +
                            std::strerror(Reader.Error));
        }
        TPickList Items = Builder.Finish();
        if (Items.List->Count == 0) {
            Driver.Shutdown();
            std::fputs(NoItems, stderr);
            return ExitCancelled;
        }
        PickAndEnd(Items, Options, Driver);
    } catch (const std::exception& E) {  // the terminal gone, ...
        FatalError(FatalReason(E));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::array<bool, 3> Closed = HoldStandardDescriptors();
    if (Closed[STDOUT_FILENO]) return Complain("standard output is closed");
    TPickOptions Options;
    std::string Error;
    if (!ParseOptions({argv + 1, size_t(argc - 1)}, Options, Error)) {
        Complain(Error);
        std::fputs("Try 'picklist --help' for more information.\n", stderr);
        return ExitError;
    }
    if (Options.Help || Options.Version) {
        std::fputs(Options.Help ? UsageText().data() : "picklist " PICKLIST_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? ExitTaken : ExitError;
    }

    InstallFatalHandlers();
    GrowHeapInLargeSteps();
    const TItemRules Rules{Options.Delimiter, Options.Multi, Options.SelectAll, Options.Selected,
                           Options.Order};
    TPickListBuilder Builder(Rules);
    if (Options.Items.empty() && Closed[STDIN_FILENO]) {
        return Complain("standard input is closed");
    }
    // Arguments, and options that need every item before the dialog, read all first; so does
    // a run without a terminal, whose input faults come first.
    if (!Options.Items.empty() || Options.Select1 || Options.Exit0) {
        return ReadThenPick(Options, Builder);
    }
    std::unique_ptr<TTerminalDriver> Driver = OpenTerminal(Options, Error);
    if (!Driver) {
        const int Status = ReadThenPick(Options, Builder, false);
        return Status == ExitCancelled ? Status : Complain("no terminal: " + Error);
    }
    return PickWhileReading(Options, Builder, *Driver);
}
