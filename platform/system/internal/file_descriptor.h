// An owning file descriptor and a write loop that is safe inside signal handlers.
#pragma once

#include <array>
#include <string_view>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// Owns one descriptor and closes it on destruction; -1 means none. Move-only.
class TUI_API TFileDescriptor {
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int AFd) : Fd(AFd) {}
    ~TFileDescriptor();
    TFileDescriptor(TFileDescriptor&& Other) noexcept;
    TFileDescriptor& operator=(TFileDescriptor&& Other) noexcept;
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Get() const { return Fd; }
    bool Valid() const { return Fd >= 0; }
    void Reset(int AFd = -1);

private:
    int Fd = -1;
};

// Writes all of Bytes, retrying after EINTR and partial writes. Only calls write(2), so it
// may run in a signal handler. False when the descriptor fails.
TUI_API bool WriteAll(int Fd, std::string_view Bytes);

// For a program to call first: each of the standard descriptors 0, 1 and 2 that is closed
// gets /dev/null, so that nothing opened later (the terminal) takes its number and receives
// what was meant for it. Returns which of them were closed.
TUI_API std::array<bool, 3> HoldStandardDescriptors();

}  // namespace tui
