// The entry point: the terminal driver, the fatal-error path, then the one TDemoApp.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/demo_app.h"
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

    // The one application object: static storage, built once the driver is up.
    static std::optional<TDemoApp> DemoApp;
    DemoApp.emplace();
    DemoApp->Run();
    DemoApp.reset();

    SetScreenDriver(nullptr);
    Driver->Shutdown();
    return 0;
}
