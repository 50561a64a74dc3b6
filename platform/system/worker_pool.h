// TWorkerPool: a pool of worker threads, started as work arrives, up to a limit that the
// process's CPU mask sets; a worker's exception is handed back to the caller.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

class TUI_API TWorkerPool {
public:
    // Starts a thread running Body; throws (std::system_error) when it cannot.
    using TThreadStarter = std::function<std::thread(std::function<void()> Body)>;

    // At most AMaxWorkers threads (0: one for each core that the CPU mask allows, UsableCores);
    // none start before work is posted. A thread that fails to start is done without: its
    // work falls to the others, or to the caller in Wait and RunOne.
    explicit TWorkerPool(unsigned AMaxWorkers = 0, TThreadStarter AStart = {});
    // Runs the jobs still queued (on the caller when no worker is left), then ends the
    // threads. An exception not yet handed back is dropped.
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    // The cores that this process may run on (sched_getaffinity), at least 1.
    static unsigned UsableCores();

    // Queues Job and starts one more thread for it when no worker is free to take it.
    void Post(std::function<void()> Job);
    // Queues Job without starting a thread: a free worker or the caller takes it.
    void Queue(std::function<void()> Job);
    // Runs the oldest queued job on the calling thread; false when none is queued.
    bool RunOne();
    // Helps with the queued jobs, then waits until every job posted so far has run. Rethrows
    // the first exception that a job threw since the last Wait, once.
    void Wait();
    // Runs Work(0) .. Work(Count - 1), each once, on up to Spread threads (0: every worker
    // the pool may have), the calling one among them; returns once all are done. After an
    // exception no further index starts, and the first one is rethrown here. Safe to call
    // from a job.
    void ForEach(size_t Count, unsigned Spread, const std::function<void(size_t)>& Work);

    unsigned MaxWorkers() const { return Max; }
    // The threads running now.
    unsigned Workers() const;

private:
    struct TGroup;

    void Push(std::function<void()> Job, bool Grow);
    void StartWorker();
    void Work();
    // Runs Job, keeping its exception for Wait.
    void RunJob(std::function<void()>& Job);

    const unsigned Max;
    const TThreadStarter Start;
    mutable std::mutex Lock;
    std::condition_variable Changed;
    std::deque<std::function<void()>> Jobs;
    size_t Running = 0;  // jobs taken and not yet done
    unsigned Idle = 0;   // workers waiting for a job
    bool StartFailed = false;
    bool Stopping = false;
    std::exception_ptr Failure;
    std::vector<std::thread> Threads;  // under Lock
};

}  // namespace tui
