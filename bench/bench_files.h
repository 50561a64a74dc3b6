// Directories of many empty files for the benchmarks that list them, the single-threaded
// listing that they are measured against, and their removal.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <picklist/platform/system/worker_pool.h>

namespace tui {

// Makes Count empty files named NameOf(0) .. NameOf(Count - 1) in the existing folder Dir;
// ends the program when it cannot.
template <class TNameOf>
void MakeEmptyFiles(const std::filesystem::path& Dir, long Count, TNameOf NameOf) {
    const int DirFd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DirFd < 0) {
        std::perror("open");
        std::exit(1);
    }
    for (long I = 0; I < Count; ++I) {
        const std::string Name = NameOf(I);
        const int Fd = ::openat(DirFd, Name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (Fd < 0) {
            std::perror("create");
            std::exit(1);
        }
        ::close(Fd);
    }
    ::close(DirFd);
}

// The file count that TUI_BENCH_MAX_FILES caps a benchmark to (for a small or slow disk);
// 0 when it is unset or not a positive number.
inline long MaxFilesFromEnvironment() {
    const char* Cap = std::getenv("TUI_BENCH_MAX_FILES");
    const long N = Cap != nullptr ? std::atol(Cap) : 0;
    return N > 0 ? N : 0;
}

// The plain listing of the current directory: readdir, one stat per entry, the names of the
// regular files sorted.
inline std::vector<std::string> ReferenceListing() {
    std::vector<std::string> Names;
    DIR* Dir = ::opendir(".");
    if (Dir == nullptr) return Names;
    while (const dirent* Entry = ::readdir(Dir)) {
        if (Entry->d_name[0] == '.') continue;
        struct stat Info {};
        if (::fstatat(::dirfd(Dir), Entry->d_name, &Info, 0) == 0 && S_ISREG(Info.st_mode)) {
            Names.emplace_back(Entry->d_name);
        }
    }
    ::closedir(Dir);
    std::sort(Names.begin(), Names.end());
    return Names;
}

// The floor of a listing on Threads threads: readdir on the caller, one fstatat per entry on
// a worker pool of Threads - 1 threads (a batch of names a job), then a sort of the names of
// the regular files. One thread does it all alone.
inline std::vector<std::string> ParallelFloorListing(unsigned Threads) {
    constexpr size_t Batch = 1024;
    std::deque<std::vector<std::string>> Batches;  // stays in place while workers use it
    DIR* Dir = ::opendir(".");
    if (Dir == nullptr) return {};
    const int Fd = ::dirfd(Dir);
    std::vector<std::string> Names;
    {
        TWorkerPool Pool(std::max(Threads, 2u) - 1);
        auto Describe = [Fd](std::vector<std::string>& Some) {
            std::erase_if(Some, [Fd](const std::string& Name) {
                struct stat Info {};
                return ::fstatat(Fd, Name.c_str(), &Info, 0) != 0 || !S_ISREG(Info.st_mode);
            });
        };
        std::vector<std::string> Next;
        for (bool More = true; More;) {
            const dirent* Entry = ::readdir(Dir);
            More = Entry != nullptr;
            if (More && Entry->d_name[0] != '.') Next.emplace_back(Entry->d_name);
            if (Next.size() < Batch && More) continue;
            Batches.push_back(std::move(Next));
            Next = {};
            if (Threads > 1) {
                Pool.Post([&Describe, &Some = Batches.back()] { Describe(Some); });
            } else {
                Describe(Batches.back());
            }
        }
        Pool.Wait();
    }
    ::closedir(Dir);
    for (std::vector<std::string>& Some : Batches) {
        for (std::string& Name : Some) Names.push_back(std::move(Name));
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

// The cores this process may run on.
inline int CoreCount() {
    cpu_set_t Cpus;
    CPU_ZERO(&Cpus);
    return ::sched_getaffinity(0, sizeof(Cpus), &Cpus) == 0 ? CPU_COUNT(&Cpus) : 1;
}

// Drops the kernel's page, directory and inode caches; false where this process may not.
inline bool DropCaches() {
    ::sync();
    FILE* Drop = std::fopen("/proc/sys/vm/drop_caches", "w");
    if (Drop == nullptr) return false;
    const bool Done = std::fputs("3", Drop) >= 0;
    return std::fclose(Drop) == 0 && Done;
}

// Leaves and removes a temporary folder on every way out of the scope that holds it.
struct TRemoveAtEnd {
    std::filesystem::path Root;
    ~TRemoveAtEnd() {
        std::error_code Ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), Ignored);
        std::filesystem::remove_all(Root, Ignored);
    }
};

}  // namespace tui
