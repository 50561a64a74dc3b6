// The listing of the current directory: the caller reads the names and hands the batches on,
// threads of a worker pool get their metadata.
#include <dirent.h>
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
#include <utility>
#include <vector>

#include <picklist/platform/system/directory_listing.h>
#include <picklist/platform/system/worker_pool.h>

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

// Packed times for one batch, each distinct second converted once: the files of a folder often
// share their times, and every conversion takes the C library's time-zone lock.
class TDosTimes {
public:
    uint32_t Of(time_t Time) {
        if (!Known || Time != Last) {
            Last = Time;
            Packed = DosTimeOf(Time);
            Known = true;
        }
        return Packed;
    }

private:
    time_t Last = 0;
    uint32_t Packed = 0;
    bool Known = false;
};

// Entries that cannot be ordinary files, known without a stat.
bool SurelyNotFile(unsigned char Type) {
    return Type != DT_REG && Type != DT_LNK && Type != DT_UNKNOWN;
}

void Describe(TFileEntry& File, const struct stat& Info, TDosTimes& Times) {
    File.Attr = (Info.st_mode & S_IWUSR) ? 32 : 33;
    File.Time = Times.Of(Info.st_mtime);
    File.Size = Info.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(Info.st_size);
}

// Names read, then the ordinary files among them with their metadata.
struct TBatch {
    std::vector<TFileEntry> Files;
    bool Described = false;  // under the pool's lock
};
using PBatch = std::unique_ptr<TBatch>;

// The names of a directory, read a batch at a time, and the error that ended them, if any.
class TNameReader {
public:
    explicit TNameReader(DIR* ADir) : Dir(ADir) {}

    // Up to Size visible names that may be ordinary files; none once More is false.
    PBatch ReadBatch(size_t Size);
    bool More() const { return !Ended; }
    // Why the names ended early (an errno value); 0 when they ended at the end.
    int Error() const { return ReadError; }
    int Fd() const { return ::dirfd(Dir); }

private:
    DIR* const Dir;
    bool Ended = false;
    int ReadError = 0;
};

PBatch TNameReader::ReadBatch(size_t Size) {
    auto Batch = std::make_unique<TBatch>();
    Batch->Files.reserve(Size);
    while (!Ended && Batch->Files.size() < Size) {
        errno = 0;  // readdir says the end and an error alike with null, an error in errno
        const dirent* Entry = ::readdir(Dir);
        if (Entry == nullptr) {
            Ended = true;
            ReadError = errno;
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
    TDosTimes Times;
    for (TFileEntry& File : Files) {
        if (Stop.load(std::memory_order_relaxed)) return;
        struct stat Info {};
        // stat, not lstat: a link is what it points to; a file gone since readdir is skipped.
        if (::fstatat(DirFd, File.Name.c_str(), &Info, 0) != 0 || !S_ISREG(Info.st_mode)) continue;
        Describe(File, Info, Times);
        if (&Files[Kept] != &File) Files[Kept] = std::move(File);
        ++Kept;
    }
    Files.resize(Kept);
}

// Hands the batches queued to it to a pool of threads to describe (and to Work) and hands them
// back in the order queued. The first batch is queued for whoever is free; each later one
// queued while an earlier one is still held may start one more thread.
class TStatPool {
public:
    TStatPool(int ADirFd, int AMaxThreads, const TFileBatchWork& AWork)
        : DirFd(ADirFd), Work(AWork), Pool(unsigned(AMaxThreads)) {}
    ~TStatPool() { Stop = true; }  // the pool then ends, the jobs left giving up at once
    TStatPool(const TStatPool&) = delete;
    TStatPool& operator=(const TStatPool&) = delete;

    void Queue(PBatch Batch) {
        TBatch* Queued = Batch.get();
        const bool Grow = !InOrder.empty();
        {
            std::lock_guard Lock(Mutex);
            InOrder.push_back(std::move(Batch));
        }
        auto Job = [this, Queued] { DescribeOne(*Queued); };
        if (Grow) {
            Pool.Post(Job);
        } else {
            Pool.Queue(Job);
        }
    }

    bool Empty() const { return InOrder.empty(); }
    // The batches queued and not yet handed back.
    size_t Held() const { return InOrder.size(); }

    // The oldest batch when it is described, else null.
    PBatch TakeReady() {
        std::lock_guard Lock(Mutex);
        return PopDescribed();
    }

    // The oldest batch once it is described; meanwhile the caller describes waiting batches
    // itself. Null when it is not done within PauseReport.
    PBatch TakeNext() {
        while (!FrontDescribed() && Pool.RunOne()) {
        }
        std::unique_lock Lock(Mutex);
        Described.wait_for(Lock, PauseReport, [this] { return InOrder.front()->Described; });
        return PopDescribed();
    }

private:
    bool FrontDescribed() {
        std::lock_guard Lock(Mutex);
        return InOrder.front()->Described;
    }

    void DescribeOne(TBatch& Batch) {
        DescribeBatch(DirFd, Batch, Stop);
        if (Work && !Stop) Work(Batch.Files);
        std::lock_guard Lock(Mutex);
        Batch.Described = true;
        Described.notify_all();
    }

    PBatch PopDescribed() {
        if (InOrder.empty() || !InOrder.front()->Described) return nullptr;
        PBatch Batch = std::move(InOrder.front());
        InOrder.pop_front();
        return Batch;
    }

    const int DirFd;
    const TFileBatchWork& Work;
    std::mutex Mutex;
    std::condition_variable Described;
    std::deque<PBatch> InOrder;  // every batch not yet handed back, oldest first
    std::atomic<bool> Stop = false;
    TWorkerPool Pool;  // last: it ends, and its jobs with it, before the batches go
};

// The listing with every call on the caller's thread.
bool ListAlone(TNameReader& Names, size_t BatchSize, const TFileBatchSink& Take,
               const TFileBatchWork& Work) {
    const std::atomic<bool> Never = false;
    while (Names.More()) {
        PBatch Batch = Names.ReadBatch(BatchSize);
        if (Batch->Files.empty()) continue;
        DescribeBatch(Names.Fd(), *Batch, Never);
        if (Work) Work(Batch->Files);
        if (!Take(Batch->Files)) return false;
    }
    return true;
}

bool ListPooled(TNameReader& Names, const TListingPlan& Plan, size_t BatchSize,
                const TFileBatchSink& Take, const TFileBatchWork& Work) {
    TStatPool Pool(Names.Fd(), Plan.Threads, Work);
    auto TakeNext = [&Pool, &Take] {
        PBatch Next = Pool.TakeNext();
        return Take(Next ? std::span<const TFileEntry>(Next->Files)
                         : std::span<const TFileEntry>());
    };
    // The names read ahead of the threads that describe them stay this few batches, so that
    // threads that get little time (a busy machine) do not leave the whole folder in memory.
    const size_t MostAhead = 4 * size_t(Plan.Threads + 1);
    while (Names.More()) {
        PBatch Batch = Names.ReadBatch(BatchSize);
        if (!Batch->Files.empty()) Pool.Queue(std::move(Batch));
        while (PBatch Ready = Pool.TakeReady()) {
            if (!Take(Ready->Files)) return false;
        }
        while (Pool.Held() > MostAhead) {
            if (!TakeNext()) return false;
        }
    }
    while (!Pool.Empty()) {
        if (!TakeNext()) return false;
    }
    return true;
}

}  // namespace

TListingPlan MachineListingPlan() {
    const int Cores = int(TWorkerPool::UsableCores());
    TListingPlan Plan;
    Plan.Threads = std::clamp(Cores - 1, 0, MaxListingThreads);
    return Plan;
}

TListingResult ListDirectoryFiles(const TListingPlan& Plan, const TFileBatchSink& Take,
                                  const TFileBatchWork& Work) {
    TDirHandle Dir(::opendir("."));
    if (!Dir) return {TListingStatus::Unreadable, errno};
    const size_t BatchSize = std::max<size_t>(Plan.BatchSize, 1);
    TNameReader Names(Dir.get());
    const bool Finished = Plan.Threads <= 0 ? ListAlone(Names, BatchSize, Take, Work)
                                            : ListPooled(Names, Plan, BatchSize, Take, Work);
    if (Finished && Names.Error() != 0) return {TListingStatus::Incomplete, Names.Error()};
    return FinishedOrStopped(Finished);
}

}  // namespace tui
