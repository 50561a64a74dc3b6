// TWorkerPool: one lock and one condition for the jobs, the workers and the waiters.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <utility>

#include <picklist/platform/system/worker_pool.h>

namespace tui {

namespace {

std::thread StartPlainThread(std::function<void()> Body) {
    return std::thread(std::move(Body));
}

}  // namespace

// The indices of one ForEach, taken by the caller and by jobs that may start after it returned
// (they then find nothing left), so the group lives as long as its last holder.
struct TWorkerPool::TGroup {
    TGroup(const std::function<void(size_t)>& AWork, size_t ACount) : Work(AWork), Count(ACount) {}

    // Takes indices until none is left; Work is not called once every index is done.
    void RunIndices() {
        size_t Taken = 0;
        for (size_t I; (I = Next.fetch_add(1)) < Count; ++Taken) {
            if (Failed.load(std::memory_order_relaxed)) continue;
            try {
                Work(I);
            } catch (...) {
                std::lock_guard Guard(Lock);
                if (!Failure) Failure = std::current_exception();
                Failed = true;
            }
        }
        if (Taken == 0) return;
        std::lock_guard Guard(Lock);
        Done += Taken;
        if (Done == Count) Finished.notify_all();
    }

    void WaitDone() {
        std::unique_lock Guard(Lock);
        Finished.wait(Guard, [this] { return Done == Count; });
    }

    const std::function<void(size_t)>& Work;  // valid while an index is not done
    const size_t Count;
    std::atomic<size_t> Next = 0;
    std::atomic<bool> Failed = false;
    std::mutex Lock;
    std::condition_variable Finished;
    size_t Done = 0;
    std::exception_ptr Failure;
};

TWorkerPool::TWorkerPool(unsigned AMaxWorkers, TThreadStarter AStart)
    : Max(AMaxWorkers > 0 ? AMaxWorkers : UsableCores()),
      Start(AStart ? std::move(AStart) : TThreadStarter(StartPlainThread)) {
    Threads.reserve(Max);  // so that a thread started is always kept
}

TWorkerPool::~TWorkerPool() {
    {
        std::lock_guard Guard(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    while (RunOne()) {
    }
    for (std::thread& Thread : Threads) Thread.join();
}

unsigned TWorkerPool::UsableCores() {
    cpu_set_t Cpus;
    CPU_ZERO(&Cpus);
    const int Count = ::sched_getaffinity(0, sizeof(Cpus), &Cpus) == 0
                          ? CPU_COUNT(&Cpus)
                          : int(std::thread::hardware_concurrency());
    return unsigned(std::max(Count, 1));
}

void TWorkerPool::Post(std::function<void()> Job) {
    Push(std::move(Job), true);
}

void TWorkerPool::Queue(std::function<void()> Job) {
    Push(std::move(Job), false);
}

bool TWorkerPool::RunOne() {
    std::unique_lock Guard(Lock);
    if (Jobs.empty()) return false;
    std::function<void()> Job = std::move(Jobs.front());
    Jobs.pop_front();
    ++Running;
    Guard.unlock();
    RunJob(Job);
    Guard.lock();
    --Running;
    Changed.notify_all();
    return true;
}

void TWorkerPool::Wait() {
    while (RunOne()) {
    }
    std::unique_lock Guard(Lock);
    Changed.wait(Guard, [this] { return Jobs.empty() && Running == 0; });
    if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr));
}

void TWorkerPool::ForEach(size_t Count, unsigned Spread, const std::function<void(size_t)>& Work) {
    if (Count == 0) return;
    const size_t Wanted = std::min<size_t>(Spread > 0 ? Spread : Max + 1, Count);
    auto Group = std::make_shared<TGroup>(Work, Count);
    for (size_t T = 1; T < Wanted; ++T) Post([Group] { Group->RunIndices(); });
    Group->RunIndices();
    Group->WaitDone();
    if (Group->Failure) std::rethrow_exception(Group->Failure);
}

unsigned TWorkerPool::Workers() const {
    std::lock_guard Guard(Lock);
    return unsigned(Threads.size());
}

void TWorkerPool::Push(std::function<void()> Job, bool Grow) {
    std::lock_guard Guard(Lock);
    Jobs.push_back(std::move(Job));
    if (Grow && Jobs.size() > Idle && Threads.size() < Max && !StartFailed) StartWorker();
    Changed.notify_all();
}

// Under Lock.
void TWorkerPool::StartWorker() {
    try {
        Threads.push_back(Start([this] { Work(); }));
    } catch (const std::system_error&) {
        StartFailed = true;
    }
}

void TWorkerPool::Work() {
    std::unique_lock Guard(Lock);
    for (;;) {
        ++Idle;
        Changed.wait(Guard, [this] { return Stopping || !Jobs.empty(); });
        --Idle;
        if (Jobs.empty()) return;
        std::function<void()> Job = std::move(Jobs.front());
        Jobs.pop_front();
        ++Running;
        Guard.unlock();
        RunJob(Job);
        Guard.lock();
        --Running;
        Changed.notify_all();
    }
}

void TWorkerPool::RunJob(std::function<void()>& Job) {
    try {
        Job();
    } catch (...) {
        std::lock_guard Guard(Lock);
        if (!Failure) Failure = std::current_exception();
    }
    Job = nullptr;  // what it holds goes before the job counts as done
}

}  // namespace tui
