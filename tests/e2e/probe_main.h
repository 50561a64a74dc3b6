// The start and end of a probe program: the real terminal, an application, then the output.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "framework/program/desktop.h"
#include "framework/program/program.h"
#include "platform/fatal.h"
#include "platform/terminal_driver.h"

namespace tui::probe {

// Opens the terminal, builds a TApplication and calls Show, which runs its dialog and returns
// the text to print once the terminal has been restored. Returns the exit code.
template <class TShow>
int Run(const char* Name, TShow Show) {
    InstallFatalHandlers();
    std::string Error;
    std::unique_ptr<TTerminalDriver> Driver = TTerminalDriver::Open(Error);
    if (!Driver) {
        std::fprintf(stderr, "%s: %s\n", Name, Error.c_str());
        return 1;
    }
    SetScreenDriver(Driver.get());
    std::string Output;
    {
        TApplication App;
        App.InitViews();
        App.DrawView();
        Output = Show();
    }
    SetScreenDriver(nullptr);
    Driver->Shutdown();
    std::fputs(Output.c_str(), stdout);
    return 0;
}

}  // namespace tui::probe
