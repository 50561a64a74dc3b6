// TTerminalSession: the terminal driver opened and installed as the screen driver for a scope.
#pragma once

#include <memory>

#include <picklist/platform/export.h>
#include <picklist/platform/terminal/driver.h>

namespace tui {

// When no screen driver is installed, opens the terminal driver and installs it; on
// destruction uninstalls it and restores the terminal. A driver installed before (a headless
// one in tests, or one the program opened itself) is used and left alone. Without a usable
// terminal it throws std::runtime_error with the reason.
class TUI_API TTerminalSession {
public:
    TTerminalSession();
    ~TTerminalSession();
    TTerminalSession(const TTerminalSession&) = delete;
    TTerminalSession& operator=(const TTerminalSession&) = delete;

    // True when this session opened the driver (and so closes it).
    bool OwnsDriver() const { return Owned != nullptr; }

private:
    std::unique_ptr<TDriver> Owned;
};

}  // namespace tui
