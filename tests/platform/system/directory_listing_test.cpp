// The directory listing under every plan: the same files in the same order as alone, batches
// in order, threads only where they help, a listing that stops when asked, and one that a read
// error ends.
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <picklist/platform/system/directory_listing.h>

#include "tests/support/temp_directory.h"

namespace {

// While a test has armed it, the readdir of this program fails with EIO after ReadsLeft more
// entries, and records the names that it gave before; else it is the C library's.
std::atomic<int> ReadsLeft = -1;
std::vector<std::string> NamesRead;

}  // namespace

extern "C" dirent* readdir(DIR* Dir) {
    using TReaddir = dirent* (*)(DIR*);
    static const auto Real = reinterpret_cast<TReaddir>(::dlsym(RTLD_NEXT, "readdir"));
    const int Left = ReadsLeft.load();
    if (Left == 0) {
        errno = EIO;
        return nullptr;
    }
    dirent* Entry = Real(Dir);
    if (Left > 0 && Entry != nullptr) {
        ReadsLeft = Left - 1;
        NamesRead.emplace_back(Entry->d_name);
    }
    return Entry;
}

namespace tui {
namespace {

namespace fs = std::filesystem;

using TRecord = std::tuple<std::string, int, uint32_t, uint32_t>;

// Every file of a listing under Plan, in the order the batches brought them.
std::vector<TRecord> Listing(const TListingPlan& Plan) {
    std::vector<TRecord> Records;
    const TListingResult Result =
        ListDirectoryFiles(Plan, [&Records](std::span<const TFileEntry> Batch) {
            for (const TFileEntry& F : Batch) Records.emplace_back(F.Name, F.Attr, F.Time, F.Size);
            return true;
        });
    EXPECT_EQ(Result.Status, TListingStatus::Finished);
    return Records;
}

// The threads of this process.
int ThreadCount() {
    int Count = 0;
    for ([[maybe_unused]] const auto& Entry : fs::directory_iterator("/proc/self/task")) ++Count;
    return Count;
}

// The threads of this process once at most AtMost are left, or after 10 s: a thread that has
// been joined may still be listed for a moment, the longer the busier the machine.
int ThreadCountOnceAtMost(int AtMost) {
    int Count = ThreadCount();
    for (int Tries = 0; Count > AtMost && Tries < 10000; ++Tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Count = ThreadCount();
    }
    return Count;
}

class ListingTest : public test::TTempDirectoryTest {
protected:
    void MakeFiles(const std::string& Prefix, int Count) {
        for (int I = 0; I < Count; ++I) {
            MakeFile(Prefix + std::to_string(I), std::string(I % 7, 'x'));
        }
    }
};

TEST_F(ListingTest, EveryPlanListsWhatTheCallerAloneLists) {
    const std::vector<std::string> Hostile = {
        "line\nbreak", "\x1b[31mred", "bad\xff\xfe",         " leading space", "-starts-with-dash",
        "back\\slash", "caf\xc3\xa9", std::string(255, 'n'), "*?[glob]"};
    for (const std::string& Name : Hostile) MakeFile(Name, "abc");
    MakeFiles("plain", 300);
    MakeFile("unreadable", "secret");
    ASSERT_EQ(::chmod("unreadable", 0), 0);
    fs::create_directory("locked");
    MakeFile("locked/inside");
    fs::create_symlink("locked/inside", "link-into-locked");
    ASSERT_EQ(::chmod("locked", 0), 0);
    fs::create_symlink("plain1", "link-to-file");
    fs::create_symlink("gone", "vanished");  // read as a name, gone when its stat comes
    fs::create_symlink("loop-b", "loop-a");
    fs::create_symlink("loop-a", "loop-b");
    fs::create_directory("subdir");
    fs::create_directory_symlink("subdir", "link-to-dir");
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    MakeFile(".hidden");

    const std::vector<TRecord> Alone = Listing({0, 1024});
    ::chmod("locked", 0755);
    std::set<std::string> Names;
    for (const TRecord& R : Alone) Names.insert(std::get<0>(R));
    EXPECT_EQ(Names.size(), Alone.size()) << "each file once";
    for (const std::string& Name : Hostile) EXPECT_EQ(Names.count(Name), 1u) << Name;
    for (const char* Name : {"plain0", "plain299", "unreadable", "link-to-file"}) {
        EXPECT_EQ(Names.count(Name), 1u) << Name;
    }
    for (const char* Name : {"vanished", "loop-a", "subdir", "link-to-dir", "fifo", ".hidden"}) {
        EXPECT_EQ(Names.count(Name), 0u) << Name;
    }
    const bool Root = ::geteuid() == 0;  // permissions do not bind root
    EXPECT_EQ(Names.count("link-into-locked"), Root ? 1u : 0u);
    for (const TRecord& R : Alone) {
        if (std::get<0>(R) == "unreadable") {
            EXPECT_EQ(std::get<1>(R), 33) << "read-only";
        }
    }

    ASSERT_EQ(::chmod("locked", 0), 0);
    const struct {
        int Threads;
        size_t BatchSize;
    } Plans[] = {{0, 1}, {0, 7}, {1, 1}, {4, 7}, {11, 3}, {3, 5000}};
    for (const auto& P : Plans) {
        SCOPED_TRACE(testing::Message() << P.Threads << " threads, batches of " << P.BatchSize);
        EXPECT_EQ(Listing({P.Threads, P.BatchSize}), Alone);
    }
    EXPECT_EQ(Listing(MachineListingPlan()), Alone);
    ::chmod("locked", 0755);
}

TEST_F(ListingTest, FilesRemovedMeanwhileAreListedWholeOrNotAtAll) {
    MakeFiles("stay", 200);
    MakeFiles("doomed", 2000);
    const std::vector<TRecord> Before = Listing({0, 1024});
    std::atomic<bool> Started = false;
    std::thread Remover([&Started] {
        while (!Started) std::this_thread::yield();
        for (int I = 0; I < 2000; ++I) fs::remove("doomed" + std::to_string(I));
    });
    std::vector<TRecord> During;
    ListDirectoryFiles({4, 16}, [&](std::span<const TFileEntry> Batch) {
        Started = true;
        for (const TFileEntry& F : Batch) During.emplace_back(F.Name, F.Attr, F.Time, F.Size);
        return true;
    });
    Started = true;
    Remover.join();
    const std::set<TRecord> Known(Before.begin(), Before.end());
    std::set<std::string> Seen;
    int Stayed = 0;
    for (const TRecord& R : During) {
        EXPECT_TRUE(Known.count(R)) << std::get<0>(R);
        EXPECT_TRUE(Seen.insert(std::get<0>(R)).second) << std::get<0>(R) << " twice";
        Stayed += std::get<0>(R).starts_with("stay");
    }
    EXPECT_EQ(Stayed, 200);
}

TEST_F(ListingTest, ThreadsStartOnlyForDirectoriesOfSeveralBatches) {
    // The pool's threads hold each batch they describe until the caller describes one itself
    // (which it does once all names are read), so that every batch is read while the earlier
    // ones are held, however the machine's load times the threads.
    const std::thread::id Caller = std::this_thread::get_id();
    const int Baseline = ThreadCountOnceAtMost(1);  // the threads of earlier tests gone
    const struct {
        int Files;
        int Threads;  // beside the caller's
    } Cases[] = {{0, 0}, {5, 0}, {16, 0}, {17, 1}, {48, 2}, {400, 3}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Files);
        fs::remove_all("d");
        fs::create_directory("d");
        fs::current_path("d");
        MakeFiles("f", Case.Files);
        ThreadCountOnceAtMost(Baseline);  // the threads of the case before gone
        std::mutex Mutex;
        std::condition_variable Changed;
        bool Released = false;
        auto Hold = [&](std::span<TFileEntry>) {
            std::unique_lock Lock(Mutex);
            if (std::this_thread::get_id() == Caller) {
                Released = true;
                Changed.notify_all();
            } else {
                EXPECT_TRUE(Changed.wait_for(Lock, std::chrono::seconds(20), [&] {
                    return Released;
                })) << "the caller never described a batch";
            }
        };
        int Most = 0;
        size_t Listed = 0;
        const auto Take = [&](std::span<const TFileEntry> Batch) {
            Most = std::max(Most, ThreadCount() - Baseline);
            Listed += Batch.size();
            return true;
        };
        ListDirectoryFiles({3, 16}, Take, Hold);
        fs::current_path(Dir);
        EXPECT_EQ(Listed, size_t(Case.Files));
        EXPECT_EQ(Most, Case.Threads);
    }
    EXPECT_EQ(ThreadCountOnceAtMost(Baseline), Baseline) << "every thread ended with its listing";
}

TEST_F(ListingTest, WhileABatchIsSlowTheTakerHearsOfThePause) {
    // Three batches, one thread beside the caller: the batch the thread takes lasts 400 ms
    // (the caller waits for the thread to take one before it does one itself), and the caller
    // waits for it, saying so with empty batches.
    MakeFiles("f", 48);
    const std::thread::id Caller = std::this_thread::get_id();
    std::atomic<bool> ThreadBusy = false;
    int Pauses = 0;
    std::vector<std::string> Names;
    const TListingResult Result = ListDirectoryFiles(
        {1, 16},
        [&](std::span<const TFileEntry> Batch) {
            Pauses += Batch.empty();
            for (const TFileEntry& F : Batch) Names.push_back(F.Name);
            return true;
        },
        [&](std::span<TFileEntry>) {
            if (std::this_thread::get_id() != Caller) {
                ThreadBusy = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            }
            for (int Tries = 0; !ThreadBusy && Tries < 500; ++Tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    EXPECT_EQ(Result.Status, TListingStatus::Finished);
    EXPECT_GE(Pauses, 2);
    std::vector<TRecord> Alone = Listing({0, 16});
    ASSERT_EQ(Names.size(), Alone.size());
    for (size_t I = 0; I < Names.size(); ++I) EXPECT_EQ(Names[I], std::get<0>(Alone[I]));
}

TEST_F(ListingTest, StopsWhenTheTakerSaysSo) {
    MakeFiles("f", 500);
    for (int Threads : {0, 4}) {
        SCOPED_TRACE(Threads);
        int Batches = 0;
        const TListingResult Result = ListDirectoryFiles({Threads, 10}, [&Batches](auto Batch) {
            Batches += !Batch.empty();
            return Batches < 3;
        });
        EXPECT_EQ(Result.Status, TListingStatus::Stopped);
        EXPECT_EQ(Batches, 3);
    }
}

// readdir failing partway: under every plan the files read before the error are handed on, in
// order, and the listing says that it is incomplete, and why.
TEST_F(ListingTest, AReadErrorPartwayEndsTheListingAsIncompleteWithTheFilesBeforeIt) {
    MakeFiles("f", 100);
    const struct {
        int Threads;
        size_t BatchSize;
        int Reads;  // entries read before the error
    } Plans[] = {{0, 1024, 0}, {0, 1024, 30}, {0, 7, 30}, {3, 7, 30}, {3, 7, 61}, {1, 1, 5}};
    for (const auto& P : Plans) {
        SCOPED_TRACE(testing::Message() << P.Threads << " threads, batches of " << P.BatchSize
                                        << ", " << P.Reads << " entries read");
        NamesRead.clear();
        std::vector<std::string> Listed;
        ReadsLeft = P.Reads;
        const TListingResult Result =
            ListDirectoryFiles({P.Threads, P.BatchSize}, [&Listed](auto Batch) {
                for (const TFileEntry& F : Batch) Listed.push_back(F.Name);
                return true;
            });
        ReadsLeft = -1;
        EXPECT_EQ(Result.Status, TListingStatus::Incomplete);
        EXPECT_EQ(Result.Error, EIO);
        std::vector<std::string> Files;
        for (const std::string& Name : NamesRead) {
            if (Name != "." && Name != "..") Files.push_back(Name);
        }
        ASSERT_EQ(NamesRead.size(), size_t(P.Reads)) << "the failing readdir is the one in use";
        EXPECT_EQ(Listed, Files);
    }
    EXPECT_EQ(Listing({3, 7}).size(), 100u) << "a listing without the error finishes";
}

}  // namespace
}  // namespace tui
