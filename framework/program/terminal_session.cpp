// TTerminalSession: opens and installs the terminal driver unless a driver is installed.
#include "framework/program/terminal_session.h"

#include <string>

#include "framework/program/program.h"
#include "platform/fatal.h"
#include "platform/terminal_driver.h"

namespace tui {

TTerminalSession::TTerminalSession() {
    if (ScreenDriver()) return;
    std::string Error;
    Owned = TTerminalDriver::Open(Error);
    if (!Owned) FatalError(Error);
    SetScreenDriver(Owned.get());
}

TTerminalSession::~TTerminalSession() {
    if (!Owned) return;
    SetScreenDriver(nullptr);
    Owned->Shutdown();
}

}  // namespace tui
