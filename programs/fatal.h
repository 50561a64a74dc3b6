// The way out of the project's own programs on a fatal error: the terminal restored, one line
// on standard error, exit status 2.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tui {

// Restores the terminal (RestoreTerminal: its after-restore hook writes the kept result
// lines), writes "<program>: <Message>" as one line on standard error, flushes standard output
// and exits with code 2 at once, leaving the other threads as they are. Once: a thread that
// comes here while another one is on its way out waits for the end.
[[noreturn]] void FatalError(std::string_view Message);

// What FatalError says for an exception that ends the program: "out of memory" for
// std::bad_alloc, else its what().
std::string FatalReason(const std::exception& E);

// Routes running out of memory (the new-handler, on whichever thread) and std::terminate (an
// uncaught exception) to FatalError, once for the whole program.
void InstallFatalHandlers();

}  // namespace tui
