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
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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
