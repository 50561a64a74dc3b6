// An owning file descriptor and a write loop that is safe inside signal handlers.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <picklist/platform/system/internal/file_descriptor.h>

namespace tui {

TFileDescriptor::~TFileDescriptor() {
    Reset();
}

TFileDescriptor::TFileDescriptor(TFileDescriptor&& Other) noexcept
    : Fd(std::exchange(Other.Fd, -1)) {}

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& Other) noexcept {
    if (this != &Other) Reset(std::exchange(Other.Fd, -1));
    return *this;
}

void TFileDescriptor::Reset(int AFd) {
    if (Fd >= 0) ::close(Fd);
    Fd = AFd;
}

bool WriteAll(int Fd, std::string_view Bytes) {
    while (!Bytes.empty()) {
        ssize_t Written = ::write(Fd, Bytes.data(), Bytes.size());
        if (Written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        Bytes.remove_prefix(static_cast<size_t>(Written));
    }
    return true;
}

std::array<bool, 3> HoldStandardDescriptors() {
    std::array<bool, 3> Closed{};
    for (int Fd = 0; Fd < 3; ++Fd) {
        if (::fcntl(Fd, F_GETFD) >= 0 || errno != EBADF) continue;
        Closed[size_t(Fd)] = true;
        // The lowest free number, which is Fd: the ones below it are open by now.
        const int Null = ::open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
        if (Null >= 0 && Null != Fd) ::close(Null);
    }
    return Closed;
}

}  // namespace tui
