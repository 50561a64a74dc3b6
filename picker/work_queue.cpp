// TWorkQueue: one lock and one condition for the jobs, the workers and the waiters.
#include "picker/work_queue.h"

#include <algorithm>

namespace tui::picker {

// Runs posted jobs on a fixed set of threads, at least one. Post, Wait and the workers share one
// lock and one condition, so each change wakes all of them and each rechecks its own predicate.
TWorkQueue::TWorkQueue(unsigned Threads) {
    for (unsigned I = 0; I < std::max(Threads, 1u); ++I) Workers.emplace_back([this] { Work(); });
}

TWorkQueue::~TWorkQueue() {
    {
        std::lock_guard Guard(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    Workers.clear();
}

void TWorkQueue::Post(std::function<void()> Job) {
    std::unique_lock Guard(Lock);
    Changed.wait(Guard, [this] { return Jobs.size() < Workers.size(); });
    Jobs.push_back(std::move(Job));
    Changed.notify_all();
}

void TWorkQueue::Wait() {
    std::unique_lock Guard(Lock);
    Changed.wait(Guard, [this] { return Jobs.empty() && Running == 0; });
}

void TWorkQueue::Work() {
    std::unique_lock Guard(Lock);
    for (;;) {
        Changed.wait(Guard, [this] { return Stopping || !Jobs.empty(); });
        // Stopping alone does not end a worker: the queue must be empty too.
        if (Jobs.empty()) return;
        std::function<void()> Job = std::move(Jobs.front());
        Jobs.pop_front();
        // Counted under the same lock as the pop, so Wait cannot miss a job between queue and run.
        ++Running;
        Changed.notify_all();  // room for the poster
        Guard.unlock();
        Job();
        Guard.lock();
        --Running;
        Changed.notify_all();
    }
}

}  // namespace tui::picker
