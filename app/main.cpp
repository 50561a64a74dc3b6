// The entry point: the terminal driver, the fatal-error path, the console, then the one TDemoApp.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/console_screen.h"
#include "app/demo_app.h"
#include "platform/console_output.h"
#include "platform/fatal.h"
#include "platform/terminal_driver.h"

int main() {
    using namespace tui;
    std::string Error;
    std::unique_ptr<TTerminalDriver> Driver = TTerminalDriver::Open(Error);
    if (!Driver) {
        std::fprintf(stderr, "picklist-demo: %s\n", Error.c_str());
        return 1;
    }
    InstallFatalHandlers();
    SetScreenDriver(Driver.get());
    AttachConsoleToApplication();

    // The one application object: static storage, built once the driver is up.
    static std::optional<TDemoApp> DemoApp;
    DemoApp.emplace();
    DemoApp->Run();
    DemoApp.reset();

    SetScreenDriver(nullptr);
    Driver->Shutdown();
    // Result lines painted on the screen go to the terminal again, into its scrollback.
    Console().WriteKept();
    return 0;
}
