// TTerminalSession: opens and installs the terminal driver unless a driver is installed.
#include <stdexcept>
#include <string>

#include <picklist/framework/program/program.h>
#include <picklist/framework/program/terminal_session.h>
#include <picklist/platform/terminal/internal/terminal_driver.h>

namespace tui {

TTerminalSession::TTerminalSession() {
    if (ScreenDriver()) return;
    std::string Error;
    Owned = TTerminalDriver::Open(Error);
    if (!Owned) throw std::runtime_error(Error);
    SetScreenDriver(Owned.get());
}

TTerminalSession::~TTerminalSession() {
    if (!Owned) return;
    SetScreenDriver(nullptr);
    Owned->Shutdown();
}

}  // namespace tui
