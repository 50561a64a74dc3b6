// The entry point: the terminal driver, the fatal-error path, the console, then the one TDemoApp.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/console_screen.h"
#include "app/demo_app.h"
#include "platform/fatal.h"
#include "platform/terminal_driver.h"

int main() {
    using namespace tui;
    InstallFatalHandlers();
    std::string Error;
    std::unique_ptr<TTerminalDriver> Driver = TTerminalDriver::Open(Error);
    if (!Driver) {
        std::fprintf(stderr, "picklist-demo: %s\n", Error.c_str());
        return 1;
    }
    SetScreenDriver(Driver.get());
    AttachConsoleToApplication();

    // The one application object: static storage, built once the driver is up.
    static std::optional<TDemoApp> DemoApp;
    DemoApp.emplace();
    DemoApp->Run();
    DemoApp.reset();

    SetScreenDriver(nullptr);
    // Restores the terminal; result lines painted on the screen then go to it again, into
    // its scrollback. Results that could not be written make the exit status non-zero.
    Driver->Shutdown();
    if (const int Failed = Console().WriteError()) {
        std::fprintf(stderr, "picklist-demo: cannot write the results: %s\n",
                     std::strerror(Failed));
        return 1;
    }
    return 0;
}
