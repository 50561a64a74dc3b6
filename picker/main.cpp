// picklist: the items from the arguments or standard input, the pick dialog on the terminal,
// the Values taken on standard output, and an exit status for each way out.
#include <unistd.h>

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
#include "programs/fatal.h"

namespace {

using namespace tui;
using namespace tui::picker;

enum : int { ExitTaken = 0, ExitCancelled = 1, ExitError = 2, ExitInterrupted = 130 };

constexpr const char* NoItems = "picklist: no items to pick from\n";
// How long standard input may take to end before the dialog shows while it is still read.
constexpr auto FirstFrameWait = std::chrono::milliseconds(50);

// Standard input read on a thread of its own into a builder, while the dialog runs.
class TStdinReader {
public:
    TStdinReader(TPickListBuilder& Builder, char Separator)
        : Thread([this, &Builder, Separator] {
              Ok = ReadBlocks(
                  STDIN_FILENO, Separator, [] {},
                  [&](TBlock Block) { Builder.Add(std::move(Block), Separator); });
              Error = errno;
              std::lock_guard Hold(Lock);
              Ended = true;
              EndedChanged.notify_all();
          }) {}
    // The reading goes on in the background until the process ends: a pipe's writer need not
    // stop for a pick that is already made.
    ~TStdinReader() {
        if (Ended) {
            Thread.join();
        } else {
            Thread.detach();
        }
    }
    TStdinReader(const TStdinReader&) = delete;
    TStdinReader& operator=(const TStdinReader&) = delete;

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

int ReadFailed(int Error) {
    return Complain(std::string("cannot read standard input: ") + std::strerror(Error));
}

// Ends the program as SIGINT would have, so that a calling shell sees the interrupt.
[[noreturn]] void EndAsInterrupted() {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    std::_Exit(ExitInterrupted);
}

// Writes what was taken and closes standard output, so that a reader goes on at once.
int Finish(const TDialogResult& Result, const TPickList& Items, const TPickOptions& Options) {
    switch (Result.Outcome) {
        case TOutcome::Interrupted:
            EndAsInterrupted();
        case TOutcome::Cancelled:
            return ExitCancelled;
        case TOutcome::Empty:
            std::fputs(NoItems, stderr);
            return ExitCancelled;
        case TOutcome::Taken:
            break;
    }
    const std::string Out = FormOutput(Items, Result.Chosen, Options.Print0);
    if (!WriteAll(STDOUT_FILENO, Out) || ::close(STDOUT_FILENO) != 0) {
        return Complain(std::string("cannot write standard output: ") + std::strerror(errno));
    }
    return ExitTaken;
}

// Runs the dialog on the terminal and restores the terminal before the result goes out.
int Pick(TPickList& Items, const TPickOptions& Options, TTerminalDriver& Driver,
         const TReading* Reading = nullptr) {
    SetScreenDriver(&Driver);
    int Status;
    {
        TPickApp App;
        App.InitViews();
        App.DrawView();
        const TDialogResult Result = RunPickDialog(Items, Options, Reading);
        Driver.Shutdown();
        Status = Finish(Result, Items, Options);
    }
    SetScreenDriver(nullptr);
    return Status;
}

// The items of the arguments, one block of NUL-ended items (an argument cannot hold a NUL).
int PickArguments(const TPickOptions& Options, TPickListBuilder& Builder) {
    std::string Block;
    for (const std::string& Item : Options.Items) Block.append(Item).push_back('\0');
    Builder.Add(BlockOf(Block), '\0');
    TPickList Items = Builder.Finish();
    if (Items.List->Count == 0) {
        std::fputs(NoItems, stderr);
        return ExitCancelled;
    }
    std::string Error;
    std::unique_ptr<TTerminalDriver> Driver = TTerminalDriver::Open(Error);
    if (!Driver) return Complain("no terminal: " + Error);
    try {
        return Pick(Items, Options, *Driver);
    } catch (const std::exception& E) {  // the terminal gone, ...
        FatalError(FatalReason(E));
    }
}

// No terminal: the input is still read to its end, so that its own faults (a read error, no
// items, too many) are the ones reported.
int WithoutTerminal(const TPickOptions& Options, TPickListBuilder& Builder,
                    const std::string& Error) {
    const char Separator = Options.Read0 ? '\0' : '\n';
    const bool Ok = ReadBlocks(
        STDIN_FILENO, Separator, [] {},
        [&](TBlock Block) { Builder.Add(std::move(Block), Separator); });
    if (!Ok) return ReadFailed(errno);
    if (Builder.Finish().List->Count == 0) {
        std::fputs(NoItems, stderr);
        return ExitCancelled;
    }
    return Complain("no terminal: " + Error);
}

}  // namespace

int main(int argc, char** argv) {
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
    if (!Options.Items.empty()) return PickArguments(Options, Builder);

    std::unique_ptr<TTerminalDriver> Driver = TTerminalDriver::Open(Error);
    if (!Driver) return WithoutTerminal(Options, Builder, Error);
    // The terminal is ready: the dialog comes once the input has ended or the wait is over,
    // whichever is first.
    TStdinReader Reader(Builder, Options.Read0 ? '\0' : '\n');
    if (!Reader.WaitForEnd(FirstFrameWait)) {
        TPickList Items;
        Items.List = std::make_unique<TPickCollection>(16, 16);
        Items.List->Order = Rules.Order;
        const TReading Reading{Builder, Reader.Ended};
        try {
            const int Status = Pick(Items, Options, *Driver, &Reading);
            // A pick made before the input ended leaves the reader blocked: end at once.
            if (!Reader.Ended) std::_Exit(Status);
            if (!Reader.Ok && Status == ExitCancelled) return ReadFailed(Reader.Error);
            return Status;
        } catch (const std::exception& E) {
            FatalError(FatalReason(E));
        }
    }
    if (!Reader.Ok) return ReadFailed(Reader.Error);
    TPickList Items = Builder.Finish();
    if (Items.List->Count == 0) {
        Driver->Shutdown();
        std::fputs(NoItems, stderr);
        return ExitCancelled;
    }
    try {
        return Pick(Items, Options, *Driver);
    } catch (const std::exception& E) {  // the terminal gone, ...
        FatalError(FatalReason(E));
    }
}
