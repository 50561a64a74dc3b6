// The start and end of a probe program: the real terminal, an application, then the output.
#pragma once

#include <cstdio>
#include <string>

#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>

#include "programs/fatal.h"

namespace tui::probe {

// Builds a TApplication on the terminal and calls Show, which runs its dialog and returns the
// text to print once the terminal has been restored. Returns the exit code.
template <class TShow>
int Run(TShow Show) {
    InstallFatalHandlers();
    std::string Output;
    {
        TApplication App;
        App.InitViews();
        App.DrawView();
        Output = Show();
    }
    std::fputs(Output.c_str(), stdout);
    return 0;
}

}  // namespace tui::probe
