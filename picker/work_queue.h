// TWorkQueue: jobs run in the order posted on worker threads while the poster goes on.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tui::picker {

class TWorkQueue {
public:
    explicit TWorkQueue(unsigned Threads);
    // Runs the jobs still waiting, then ends the threads.
    ~TWorkQueue();
    TWorkQueue(const TWorkQueue&) = delete;
    TWorkQueue& operator=(const TWorkQueue&) = delete;

    // Queues Job. While as many jobs wait as there are threads it first waits itself, so that
    // the poster stays at most that far ahead of the workers.
    void Post(std::function<void()> Job);
    // Returns once every job posted so far has run.
    void Wait();

private:
    void Work();

    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<std::function<void()>> Jobs;
    size_t Running = 0;
    bool Stopping = false;
    std::vector<std::jthread> Workers;
};

}  // namespace tui::picker
