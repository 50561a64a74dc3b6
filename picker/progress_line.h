// TProgressLine: one line on the terminal that counts the items while reading lasts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <picklist/platform/system/internal/file_descriptor.h>

namespace tui::picker {

// Writes nothing until DelayMs have passed since construction; then, at most every
// TickMs, "picklist: reading ... N items" over itself on /dev/tty. Finish (also run by the
// destructor) erases it; so does a SIGINT, SIGTERM, SIGHUP or SIGQUIT while it shows, before
// the signal goes on to the action that was in force, and so does RestoreTerminal (the fatal
// way out), as the after-restore hook while it shows. Without a terminal it stays silent. One
// at a time.
class TProgressLine {
public:
    TProgressLine();
    ~TProgressLine();
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    void Tick(size_t Items);
    void Finish();

    static constexpr uint64_t DelayMs = 300;
    static constexpr uint64_t TickMs = 100;

private:
    uint64_t StartMs;
    uint64_t LastMs = 0;
    TFileDescriptor Tty;  // opened for the first line
    bool NoTty = false;   // it could not be
    bool Shown = false;   // and the signal handlers are in place
};

// The progress text for Items items read.
std::string ProgressText(size_t Items);

}  // namespace tui::picker
