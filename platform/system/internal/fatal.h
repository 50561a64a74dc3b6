// The way out on a fatal error: restore the terminal, one line on standard error, non-zero exit.
#pragma once

#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// Called before the message is printed, so the terminal is back in its normal state.
// The terminal driver installs its restore here while it owns the terminal.
using TRestoreHook = void (*)();
TUI_API void SetRestoreHook(TRestoreHook Hook);

// Runs the restore hook, writes "<program>: <Message>" as one line on standard error and
// exits with code 2 (flushing standard output).
[[noreturn]] TUI_API void FatalError(std::string_view Message);

// Routes running out of memory and std::terminate (an uncaught exception) to FatalError.
TUI_API void InstallFatalHandlers();

}  // namespace tui
