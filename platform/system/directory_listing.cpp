// The listing of the current directory: the caller reads the names and hands the batches on,
// a pool of threads gets their metadata.
#include <dirent.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <picklist/platform/system/directory_listing.h>

namespace tui {

namespace {

struct TDirCloser {
    void operator()(DIR* Dir) const { ::closedir(Dir); }
};
using TDirHandle = std::unique_ptr<DIR, TDirCloser>;

constexpr int DosFirstYear = 1980;
constexpr int DosLastYear = 2107;
constexpr uint32_t DosEarliest = 0x00210000;  // 1980-01-01 00:00:00
constexpr uint32_t DosLatest = 0xFF9FBF7D;    // 2107-12-31 23:59:58

// How long the caller waits for a batch's metadata before it tells Take that it waits.
constexpr auto PauseReport = std::chrono::milliseconds(50);

// Packed local time: time (hour, minute, second / 2) in the low word, date (years since 1980,
// month, day) in the high word; times outside the packable years clamp to its ends.
uint32_t DosTimeOf(time_t Time) {
    std::tm Local{};
    if (::localtime_r(&Time, &Local) == nullptr) return Time < 0 ? DosEarliest : DosLatest;
    int Year = Local.tm_year + 1900;
    if (Year < DosFirstYear) return DosEarliest;
    if (Year > DosLastYear) return DosLatest;
    uint32_t Date =
        static_cast<uint32_t>((Year - DosFirstYear) << 9 | (Local.tm_mon + 1) << 5 | Local.tm_mday);
    uint32_t Clock =
        static_cast<uint32_t>(Local.tm_hour << 11 | Local.tm_min << 5 | Local.tm_sec / 2);
    return Date << 16 | Clock;
}

// Entries that cannot be ordinary files, known without a stat.
bool SurelyNotFile(unsigned char Type) {
    return Type != DT_REG && Type != DT_LNK && Type != DT_UNKNOWN;
}

void Describe(TFileEntry& File, const struct stat& Info) {
    File.Attr = (Info.st_mode & S_IWUSR) ? 32 : 33;
    File.Time = DosTimeOf(Info.st_mtime);
    File.Size = Info.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(Info.st_size);
}

// Names read, then the ordinary files among them with their metadata.
struct TBatch {
    std::vector<TFileEntry> Files;
    bool Described = false;  // under the pool's lock
};
using PBatch = std::unique_ptr<TBatch>;

// Up to Size visible names that may be ordinary files; More turns false at the end.
PBatch ReadBatch(DIR* Dir, size_t Size, bool& More) {
    auto Batch = std::make_unique<TBatch>();
    Batch->Files.reserve(Size);
    while (Batch->Files.size() < Size) {
        const dirent* Entry = ::readdir(Dir);
        if (Entry == nullptr) {
            More = false;
            break;
        }
        if (Entry->d_name[0] == '.' || SurelyNotFile(Entry->d_type)) continue;
        Batch->Files.emplace_back().Name = Entry->d_name;
    }
    return Batch;
}

// Keeps the names that stat calls ordinary files, with their metadata; gives up (the batch
// then being of no use) once Stop is set.
void DescribeBatch(int DirFd, TBatch& Batch, const std::atomic<bool>& Stop) {
    std::vector<TFileEntry>& Files = Batch.Files;
    size_t Kept = 0;
    for (TFileEntry& File : Files) {
        if (Stop.load(std::memory_order_relaxed)) return;
        struct stat Info {};
        // stat, not lstat: a link is what it points to; a file gone since readdir is skipped.
        if (::fstatat(DirFd, File.Name.c_str(), &Info, 0) != 0 || !S_ISREG(Info.st_mode)) continue;
        Describe(File, Info);
        if (&Files[Kept] != &File) Files[Kept] = std::move(File);
        ++Kept;
    }
    Files.resize(Kept);
}

// Describes the batches queued to it on up to MaxThreads threads, starting one more with each
// batch queued while an earlier one is still held; hands them back in the order queued.
class TStatPool {
public:
    TStatPool(int ADirFd, int AMaxThreads) : DirFd(ADirFd), MaxThreads(AMaxThreads) {}
    ~TStatPool() {
        {
            std::lock_guard Lock(Mutex);
            Stop = true;
        }
        WorkQueued.notify_all();
        for (std::thread& T : Threads) T.join();
    }
    TStatPool(const TStatPool&) = delete;
    TStatPool& operator=(const TStatPool&) = delete;

    void Queue(PBatch Batch) {
        {
            std::lock_guard Lock(Mutex);
            Waiting.push_back(Batch.get());
            InOrder.push_back(std::move(Batch));
        }
        if (InOrder.size() > 1 && int(Threads.size()) < MaxThreads) StartThread();
        WorkQueued.notify_one();
    }

    bool Empty() const { return InOrder.empty(); }

    // The oldest batch when it is described, else null.
    PBatch TakeReady() {
        std::lock_guard Lock(Mutex);
        return PopDescribed();
    }

    // The oldest batch once it is described; meanwhile the caller describes waiting batches
    // itself. Null when it is not done within PauseReport.
    PBatch TakeNext() {
        std::unique_lock Lock(Mutex);
        while (!InOrder.front()->Described && !Waiting.empty()) DescribeOne(Lock);
        Described.wait_for(Lock, PauseReport, [this] { return InOrder.front()->Described; });
        return PopDescribed();
    }

private:
    // One more thread; without it the caller does the work.
    void StartThread() {
        try {
            Threads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
        }
    }

    void Work() {
        std::unique_lock Lock(Mutex);
        for (;;) {
            WorkQueued.wait(Lock, [this] { return Stop || !Waiting.empty(); });
            if (Stop) return;
            DescribeOne(Lock);
        }
    }

    // Takes the oldest waiting batch and describes it with the lock released.
    void DescribeOne(std::unique_lock<std::mutex>& Lock) {
        TBatch* Batch = Waiting.front();
        Waiting.pop_front();
        Lock.unlock();
        DescribeBatch(DirFd, *Batch, Stop);
        Lock.lock();
        Batch->Described = true;
        Described.notify_all();
    }

    PBatch PopDescribed() {
        if (InOrder.empty() || !InOrder.front()->Described) return nullptr;
        PBatch Batch = std::move(InOrder.front());
        InOrder.pop_front();
        return Batch;
    }

    const int DirFd;
    const int MaxThreads;
    std::vector<std::thread> Threads;  // touched by the caller's thread only
    std::mutex Mutex;
    std::condition_variable WorkQueued;
    std::condition_variable Described;
    std::deque<PBatch> InOrder;   // every batch not yet handed back, oldest first
    std::deque<TBatch*> Waiting;  // the batches that nobody describes yet
    std::atomic<bool> Stop = false;
};

// The listing with every call on the caller's thread.
bool ListAlone(DIR* Dir, size_t BatchSize, const TFileBatchSink& Take) {
    const std::atomic<bool> Never = false;
    for (bool More = true; More;) {
        PBatch Batch = ReadBatch(Dir, BatchSize, More);
        if (Batch->Files.empty()) continue;
        DescribeBatch(::dirfd(Dir), *Batch, Never);
        if (!Take(Batch->Files)) return false;
    }
    return true;
}

bool ListPooled(DIR* Dir, const TListingPlan& Plan, size_t BatchSize, const TFileBatchSink& Take) {
    TStatPool Pool(::dirfd(Dir), Plan.Threads);
    for (bool More = true; More;) {
        PBatch Batch = ReadBatch(Dir, BatchSize, More);
        if (!Batch->Files.empty()) Pool.Queue(std::move(Batch));
        while (PBatch Ready = Pool.TakeReady()) {
            if (!Take(Ready->Files)) return false;
        }
    }
    while (!Pool.Empty()) {
        PBatch Next = Pool.TakeNext();
        if (!Take(Next ? std::span<const TFileEntry>(Next->Files) : std::span<const TFileEntry>()))
            return false;
    }
    return true;
}

}  // namespace

TListingPlan MachineListingPlan() {
    cpu_set_t Cpus;
    CPU_ZERO(&Cpus);
    int Cores = ::sched_getaffinity(0, sizeof(Cpus), &Cpus) == 0
                    ? CPU_COUNT(&Cpus)
                    : int(std::thread::hardware_concurrency());
    TListingPlan Plan;
    Plan.Threads = std::clamp(Cores - 1, 0, MaxListingThreads);
    return Plan;
}

TListingResult ListDirectoryFiles(const TListingPlan& Plan, const TFileBatchSink& Take) {
    TDirHandle Dir(::opendir("."));
    if (!Dir) return {TListingStatus::Unreadable, errno};
    const size_t BatchSize = std::max<size_t>(Plan.BatchSize, 1);
    return FinishedOrStopped(Plan.Threads <= 0 ? ListAlone(Dir.get(), BatchSize, Take)
                                               : ListPooled(Dir.get(), Plan, BatchSize, Take));
}

}  // namespace tui
