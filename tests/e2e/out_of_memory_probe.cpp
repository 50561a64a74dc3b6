// Eight threads that allocate at once until the heap is exhausted (run it under a low
// ulimit -v): the program's fatal path says "out of memory" once and exits with status 2.
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "programs/fatal.h"

namespace {

constexpr int ThreadCount = 8;
constexpr size_t BlockSize = size_t(1) << 20;

char* volatile Escaped = nullptr;

}  // namespace

int main() {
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
