// TTerminalSession: the screen driver of an application, the terminal driver opened for a scope
// unless the program gives one of its own.
#pragma once

#include <memory>

#include <picklist/platform/export.h>
#include <picklist/platform/terminal/driver.h>

namespace tui {

// How an application gets its screen.
struct TApplicationOptions {
    // A driver of the program's own (a headless one in tests, or one it opened itself), used
    // and left alone; null: the terminal driver, opened for the application's lifetime.
    TDriver* Driver = nullptr;
    // With the terminal driver: its handlers of the termination, crash, stop, continue and
    // resize signals and of std::terminate, which restore the terminal and hand on to the
    // ones installed before. false: none at all; the program's own dispositions stay.
    bool SignalHandlers = true;
};

// The driver of Options, or else the terminal driver, opened here and restored and closed on
// destruction. Without a usable terminal it throws std::runtime_error with the reason.
class TUI_API TTerminalSession {
public:
    explicit TTerminalSession(const TApplicationOptions& AOptions);
    ~TTerminalSession();
    TTerminalSession(const TTerminalSession&) = delete;
    TTerminalSession& operator=(const TTerminalSession&) = delete;

    TDriver& SessionDriver() const { return *Driver; }
    // True when this session opened the driver (and so closes it).
    bool OwnsDriver() const { return Owned != nullptr; }

private:
    std::unique_ptr<TDriver> Owned;
    TDriver* Driver;  // Owned, or the program's own
};

}  // namespace tui
