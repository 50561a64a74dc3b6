// The entry point: the fatal-error path, the console, then the one TDemoApp, which takes the
// terminal over while it exists.
#include <optional>

#include "app/console_screen.h"
#include "app/demo_app.h"
#include "platform/fatal.h"

int main() {
    using namespace tui;
    InstallFatalHandlers();
    AttachConsoleToApplication();

    // The one application object: static storage. Destroying it restores the terminal; result
    // lines painted on the screen then go to it again, into its scrollback.
    static std::optional<TDemoApp> DemoApp;
    DemoApp.emplace();
    DemoApp->Run();
    DemoApp.reset();
    return 0;
}
