// TTerminalSession: the program's driver, or the terminal driver opened for the session.
#include <stdexcept>
#include <string>

#include <picklist/framework/program/terminal_session.h>
#include <picklist/platform/terminal/internal/terminal_driver.h>

namespace tui {

namespace {

// Chooses the driver for an application's lifetime: one given in the options is used and never
// shut down here, otherwise the terminal driver is opened, and failure to open it throws.
std::unique_ptr<TDriver> OpenTerminal(const TApplicationOptions& Options) {
    if (Options.Driver) return nullptr;
    std::string Error;
    std::unique_ptr<TDriver> Terminal =
        TTerminalDriver::Open(Error, {.Handlers = Options.SignalHandlers});
    if (!Terminal) throw std::runtime_error(Error);
    return Terminal;
}

}  // namespace

// Owned is declared before Driver and so initialised first, which the choice here relies on.
TTerminalSession::TTerminalSession(const TApplicationOptions& AOptions)
    : Owned(OpenTerminal(AOptions)), Driver(Owned ? Owned.get() : AOptions.Driver) {}

TTerminalSession::~TTerminalSession() {
    if (Owned) Owned->Shutdown();
}

}  // namespace tui
