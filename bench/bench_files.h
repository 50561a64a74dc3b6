// Directories of many empty files for the benchmarks that list them, and their removal.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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
