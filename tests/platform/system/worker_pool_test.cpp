// The worker pool: sized by the CPU mask, working on when threads cannot start, handing a
// worker's exception back, and jobs that wait for work of their own.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <picklist/platform/system/worker_pool.h>

namespace tui {
namespace {

// Restricts the calling thread (and the threads it starts) to the first Count allowed CPUs
// for its lifetime.
class TScopedCpuMask {
public:
    explicit TScopedCpuMask(int Count) {
        CPU_ZERO(&Saved);
        ::sched_getaffinity(0, sizeof(Saved), &Saved);
        cpu_set_t Fewer;
        CPU_ZERO(&Fewer);
        for (int Cpu = 0, Taken = 0; Cpu < CPU_SETSIZE && Taken < Count; ++Cpu) {
            if (CPU_ISSET(Cpu, &Saved)) {
                CPU_SET(Cpu, &Fewer);
                ++Taken;
            }
        }
        Applied = ::sched_setaffinity(0, sizeof(Fewer), &Fewer) == 0;
    }
    ~TScopedCpuMask() { ::sched_setaffinity(0, sizeof(Saved), &Saved); }
    TScopedCpuMask(const TScopedCpuMask&) = delete;
    TScopedCpuMask& operator=(const TScopedCpuMask&) = delete;

    bool Applied = false;

private:
    cpu_set_t Saved;
};

// Jobs that each hold their worker a while, so that a pool grows as far as it can.
void RunSlowJobs(TWorkerPool& Pool, int Count, std::atomic<int>& Done) {
    for (int I = 0; I < Count; ++I) {
        Pool.Post([&Done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++Done;
        });
    }
    Pool.Wait();
}

TEST(WorkerPool, TakesItsSizeFromTheCpuMask) {
    if (TWorkerPool::UsableCores() < 3) GTEST_SKIP() << "needs 3 usable cores";
    for (int Cores : {1, 2}) {
        SCOPED_TRACE(Cores);
        TScopedCpuMask Mask(Cores);
        ASSERT_TRUE(Mask.Applied);
        EXPECT_EQ(TWorkerPool::UsableCores(), unsigned(Cores));
        TWorkerPool Pool;
        EXPECT_EQ(Pool.MaxWorkers(), unsigned(Cores));
        std::atomic<int> Done = 0;
        RunSlowJobs(Pool, 40, Done);
        EXPECT_EQ(Done, 40);
        EXPECT_EQ(Pool.Workers(), unsigned(Cores));
    }
    EXPECT_GE(TWorkerPool().MaxWorkers(), 3u) << "the whole mask again";
}

TEST(WorkerPool, WorksOnWhenThreadsFailToStart) {
    for (int Startable : {0, 1, 3}) {
        SCOPED_TRACE(Startable);
        int Started = 0;
        TWorkerPool Pool(6, [&Started, Startable](std::function<void()> Body) {
            if (Started == Startable) {
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            ++Started;
            return std::thread(std::move(Body));
        });
        std::atomic<int> Done = 0;
        RunSlowJobs(Pool, 30, Done);
        EXPECT_EQ(Done, 30);
        std::vector<std::atomic<int>> Runs(500);
        Pool.ForEach(Runs.size(), 0, [&Runs](size_t I) { ++Runs[I]; });
        for (size_t I = 0; I < Runs.size(); ++I) ASSERT_EQ(Runs[I], 1) << I;
        EXPECT_EQ(Pool.Workers(), unsigned(Startable));
        EXPECT_EQ(Started, Startable) << "no retry after a failure";
    }
}

TEST(WorkerPool, HandsAWorkersExceptionToTheCaller) {
    TWorkerPool Pool(3);
    const std::thread::id Caller = std::this_thread::get_id();
    std::atomic<int> Done = 0;
    std::atomic<bool> Thrown = false;
    std::thread::id Thrower;
    for (int I = 0; I < 20; ++I) {
        Pool.Post([&, I] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (I == 7) {
                Thrower = std::this_thread::get_id();
                Thrown = true;
                throw std::runtime_error("job 7");
            }
            ++Done;
        });
    }
    while (!Thrown) std::this_thread::yield();  // so that a worker, not Wait, runs it
    try {
        Pool.Wait();
        ADD_FAILURE() << "Wait did not rethrow";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "job 7");
    }
    EXPECT_EQ(Done, 19) << "the other jobs ran";
    EXPECT_NE(Thrower, Caller) << "thrown on a worker";
    EXPECT_NO_THROW(Pool.Wait()) << "handed back once";

    // The indices after 100 wait for its throw, then a millisecond each: the other threads
    // would need seconds to run them all, while the throwing one records its exception at
    // once, however late the busy machine lets it throw.
    std::atomic<int> Ran = 0;
    std::atomic<bool> Threw = false;
    EXPECT_THROW(Pool.ForEach(10000, 0,
                              [&](size_t I) {
                                  ++Ran;
                                  if (I == 100) {
                                      Threw = true;
                                      throw std::out_of_range("index 100");
                                  }
                                  if (I < 100) return;
                                  while (!Threw) std::this_thread::yield();
                                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              }),
                 std::out_of_range);
    EXPECT_LT(Ran, 10000) << "no index starts after the exception";
    EXPECT_NO_THROW(Pool.Wait());
}

// A job that spreads work of its own over the pool, as a recursive sort does, on a pool
// smaller than the work: the waiting jobs take part, so nothing waits for a thread.
// ForEach runs on as many threads as its spread asks for, the caller among them: indices that
// wait for one another all get in at once.
TEST(WorkerPool, ForEachSpreadsOverAsManyThreadsAsAsked) {
    for (unsigned Spread : {1u, 2u, 4u}) {
        SCOPED_TRACE(Spread);
        TWorkerPool Pool(4);
        std::mutex Lock;
        std::condition_variable Arrived;
        size_t In = 0;
        bool AllTogether = true;
        Pool.ForEach(Spread, Spread, [&](size_t) {
            std::unique_lock Hold(Lock);
            ++In;
            Arrived.notify_all();
            AllTogether = Arrived.wait_for(Hold, std::chrono::seconds(10), [&] {
                return In >= Spread;
            }) && AllTogether;
        });
        EXPECT_TRUE(AllTogether) << "an index waited for a thread that never came";
    }
}

TEST(WorkerPool, NestedForEachFinishes) {
    for (unsigned Workers : {1u, 2u, 7u}) {
        TWorkerPool Pool(Workers);
        std::atomic<int> Leaves = 0;
        Pool.ForEach(8, 0, [&](size_t) {
            Pool.ForEach(8, 0, [&](size_t) { Pool.ForEach(8, 0, [&](size_t) { ++Leaves; }); });
        });
        EXPECT_EQ(Leaves, 512) << Workers;
    }
}

TEST(WorkerPool, EndsAfterTheJobsStillQueued) {
    std::atomic<int> Done = 0;
    {
        TWorkerPool Pool(2);
        for (int I = 0; I < 5; ++I) Pool.Queue([&Done] { ++Done; });  // no thread starts
        EXPECT_EQ(Pool.Workers(), 0u);
        for (int I = 0; I < 50; ++I) Pool.Post([&Done] { ++Done; });
    }
    EXPECT_EQ(Done, 55);
}

}  // namespace
}  // namespace tui
