// Eight threads that allocate at once until the heap is exhausted (run it under a low
// ulimit -v): the program's fatal path says "out of memory" once and exits with status 2.
// With the argument --sanitized it only says whether it runs under the address sanitizer,
// which cannot start under such a limit.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "programs/fatal.h"
#include "tests/support/sanitizers.h"

namespace {

constexpr int ThreadCount = 8;
constexpr size_t BlockSize = size_t(1) << 20;

char* volatile Escaped = nullptr;

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--sanitized") == 0) {
#if defined(TUI_ADDRESS_SANITIZER)
        std::puts("yes");
#else
        std::puts("no");
#endif
        return 0;
    }
    tui::InstallFatalHandlers();
    std::atomic<int> Waiting = ThreadCount;
    std::vector<std::thread> Threads;
    for (int I = 0; I < ThreadCount; ++I) {
        Threads.emplace_back([&Waiting] {
            --Waiting;
            while (Waiting.load() > 0) std::this_thread::yield();
            for (;;) Escaped = new char[BlockSize];
        });
    }
    for (std::thread& T : Threads) T.join();
    std::puts("the heap never ran out");
    return 1;
}
