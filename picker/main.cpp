// picklist: the items from the arguments or standard input, the pick dialog on the terminal,
// the Values taken on standard output, and an exit status for each way out.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <string>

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
        case TOutcome::Taken:
            break;
    }
    return WriteChosen(Items, Result.Chosen, Options);
}

// Runs the dialog on the terminal, restores the terminal, writes the result and ends the
// process at once: the output is out and flushed, and releasing millions of items one by one
// would take longer than all that came before; the system takes the memory back whole.
[[noreturn]] void PickAndEnd(TPickList& Items, const TPickOptions& Options,
                             TTerminalDriver& Driver) {
    TPickApp App({.Driver = &Driver});
    App.InitViews();
    App.DrawView();
    const TDialogResult Result = RunPickDialog(Items, Options);
    Driver.Shutdown();
    std::_Exit(Finish(Result, Items, Options));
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
    if (!ReadItems(Options, Builder)) {
        return Complain(std::string("cannot read standard input: ") + std::strerror(errno));
    }
    TPickList Items = Builder.Finish();
    if (Items.List->Count == 0) {
        if (!Options.Exit0) std::fputs("picklist: no items to pick from\n", stderr);
        return ExitCancelled;
    }
    if (Options.Select1 && Items.List->Count == 1) {
        const TPickItem* Only = static_cast<const TPickItem*>(Items.List->At(0));
        return WriteChosen(Items, {&Only, 1}, Options);
    }

    std::unique_ptr<TTerminalDriver> Driver = TTerminalDriver::Open(Error);
    if (!Driver) return Complain("no terminal: " + Error);
    try {
        PickAndEnd(Items, Options, *Driver);
    } catch (const std::exception& E) {  // the terminal gone, ...
        FatalError(FatalReason(E));
    }
}
