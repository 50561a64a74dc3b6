// A program with a SIGTERM handler of its own that runs an application on the real terminal:
// the handler notes whether the terminal was restored by the time it ran, and the program then
// ends its event loop itself and prints what the handler found.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <picklist/framework/program/program.h>

namespace {

using namespace tui;

std::atomic<int> Found{0};  // 0: no SIGTERM yet; 1: the terminal was raw; 2: it was restored
int Tty = -1;

void OnTerm(int) {
    termios Now{};
    Found = ::tcgetattr(Tty, &Now) == 0 && (Now.c_lflag & ICANON) != 0 ? 2 : 1;
}

class TTermApp : public TApplication {
public:
    void Idle() override {
        TApplication::Idle();
        if (Found != 0) EndModal(cmQuit);
    }
};

}  // namespace

int main() {
    Tty = ::open("/dev/tty", O_RDONLY | O_CLOEXEC);
    struct sigaction Action {};
    Action.sa_handler = OnTerm;
    ::sigaction(SIGTERM, &Action, nullptr);
    {
        TTermApp App;
        App.Run();
    }
    std::puts(Found == 2 ? "handler ran after the restore" : "handler ran on the raw terminal");
    return 0;
}
