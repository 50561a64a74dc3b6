// The way out on a fatal error: restore the terminal, one line on standard error, non-zero exit.
#include "programs/fatal.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>

#include <picklist/platform/system/internal/file_descriptor.h>
#include <picklist/platform/terminal/internal/terminal_driver.h>

namespace tui {

namespace {

constexpr int FatalExitCode = 2;

// Set by the first thread that takes the way out: atomic, since several threads may run out of
// memory at once.
std::atomic<bool> Ending{false};

// Writes "<program>: <Message>\n" in one write, with control characters shown as blanks so it
// stays one line. Builds the line on the stack: it also runs when the heap is exhausted.
void WriteFatalLine(std::string_view Message) {
    char Line[1024];
    size_t Length = 0;
    auto Append = [&](std::string_view Text) {
        for (char Ch : Text) {
            if (Length == sizeof(Line) - 1) return;
            const auto Byte = static_cast<unsigned char>(Ch);
            Line[Length++] = Byte < 0x20 || Byte == 0x7F ? ' ' : Ch;
        }
    };
    Append(program_invocation_short_name);
    Append(": ");
    Append(Message);
    Line[Length++] = '\n';
    WriteAll(STDERR_FILENO, {Line, Length});
}

[[noreturn]] void OutOfMemory() {
    FatalError("out of memory");
}

[[noreturn]] void UncaughtException() {
    if (std::exception_ptr Current = std::current_exception()) {
        try {
            std::rethrow_exception(Current);
        } catch (const std::bad_alloc& E) {
            FatalError(FatalReason(E));
        } catch (const std::exception& E) {
            FatalError(std::string("uncaught exception: ") + E.what());
        } catch (...) {
            FatalError("uncaught exception");
        }
    }
    FatalError("terminated");
}

}  // namespace

void FatalError(std::string_view Message) {
    if (Ending.exchange(true)) {
        for (;;) ::pause();  // the first thread's _exit ends this one too
    }
    RestoreTerminal();
    WriteFatalLine(Message);
    std::fflush(stdout);
    ::_exit(FatalExitCode);
}

std::string FatalReason(const std::exception& E) {
    if (dynamic_cast<const std::bad_alloc*>(&E)) return "out of memory";
    return E.what();
}

void InstallFatalHandlers() {
    std::set_new_handler(OutOfMemory);
    std::set_terminate(UncaughtException);
}

}  // namespace tui
