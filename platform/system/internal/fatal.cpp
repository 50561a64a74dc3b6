// The way out on a fatal error: restore the terminal, one line on standard error, non-zero exit.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include <picklist/platform/system/internal/fatal.h>
#include <picklist/platform/system/internal/file_descriptor.h>

namespace tui {

namespace {

constexpr int FatalExitCode = 2;

TRestoreHook RestoreHook = nullptr;
bool Exiting = false;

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
    std::string Reason = "terminated";
    if (std::exception_ptr Current = std::current_exception()) {
        try {
            std::rethrow_exception(Current);
        } catch (const std::exception& E) {
            Reason = std::string("uncaught exception: ") + E.what();
        } catch (...) {
            Reason = "uncaught exception";
        }
    }
    FatalError(Reason);
}

}  // namespace

void SetRestoreHook(TRestoreHook Hook) {
    RestoreHook = Hook;
}

void FatalError(std::string_view Message) {
    if (TRestoreHook Hook = std::exchange(RestoreHook, nullptr)) Hook();
    WriteFatalLine(Message);
    // A fatal error raised while exit runs (from a destructor or an exit handler) must not
    // start exit a second time.
    if (std::exchange(Exiting, true)) ::_exit(FatalExitCode);
    std::exit(FatalExitCode);
}

void InstallFatalHandlers() {
    std::set_new_handler(OutOfMemory);
    std::set_terminate(UncaughtException);
}

}  // namespace tui
