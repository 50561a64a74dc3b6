// The entry point: the standard descriptors, the one option (--filter: Test2 has a filter
// line), the fatal-error path, the console, then the one TDemoApp, which takes the terminal over
// while it exists; then whether the results could be written.
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include <picklist/platform/system/internal/file_descriptor.h>

#include "app/console_screen.h"
#include "app/demo_app.h"
#include "programs/fatal.h"

int main(int argc, char** argv) {
    using namespace tui;
    // The results go to standard output: without it they would reach the terminal.
    if (HoldStandardDescriptors()[1]) {
        std::fputs("picklist-demo: standard output is closed\n", stderr);
        return 2;
    }
    const bool Filter = argc == 2 && std::strcmp(argv[1], "--filter") == 0;
    if (argc > 2 || (argc == 2 && !Filter)) {
        std::fputs("usage: picklist-demo [--filter]\n", stderr);
        return 2;
    }
    InstallFatalHandlers();
    AttachConsoleToApplication();

    // The one application object: static storage. Destroying it restores the terminal; result
    // lines painted on the screen then go to it again, into its scrollback.
    static std::optional<TDemoApp> DemoApp;
    try {
        DemoApp.emplace(TApplicationOptions{}, Filter);
        DemoApp->Run();
        DemoApp.reset();
    } catch (const std::exception& E) {  // no terminal, a collection index error, ...
        FatalError(FatalReason(E));
    }
    // Results that could not be written make the exit status non-zero.
    if (const int Failed = Console().WriteError()) {
        std::fprintf(stderr, "picklist-demo: cannot write the results: %s\n",
                     std::strerror(Failed));
        return 1;
    }
    return 0;
}
