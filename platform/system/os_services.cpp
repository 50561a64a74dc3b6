// The Linux operating-system services and the switch that lets tests install others.
#include <mntent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include <picklist/platform/system/internal/heap_count.h>
#include <picklist/platform/system/os_services.h>

namespace tui {

namespace {

TOsServices* Installed = nullptr;

TOsServices& RealServices() {
    static TOsServices Real;
    return Real;
}

// The most that the heap can hold: the process's data-size limit or the physical memory,
// whichever is smaller, and at most MaxHeapAllowance.
int64_t HeapAllowance() {
    int64_t Allowance = MaxHeapAllowance;
    rlimit Limit{};
    if (::getrlimit(RLIMIT_DATA, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY) {
        Allowance = std::min<int64_t>(Allowance, static_cast<int64_t>(Limit.rlim_cur));
    }
    const long Pages = ::sysconf(_SC_PHYS_PAGES);
    const long PageSize = ::sysconf(_SC_PAGESIZE);
    if (Pages > 0 && PageSize > 0) {
        Allowance = std::min<int64_t>(Allowance, int64_t(Pages) * PageSize);
    }
    return Allowance;
}

}  // namespace

TTimeOfDay TOsServices::TimeOfDay() {
    timespec Now{};
    ::clock_gettime(CLOCK_REALTIME, &Now);
    std::tm Local{};
    ::localtime_r(&Now.tv_sec, &Local);
    return {static_cast<uint16_t>(Local.tm_hour), static_cast<uint16_t>(Local.tm_min),
            static_cast<uint16_t>(Local.tm_sec), static_cast<uint16_t>(Now.tv_nsec / 10'000'000)};
}

int64_t TOsServices::FreeHeap() {
    static const int64_t Allowance = HeapAllowance();
    return Allowance - HeapBytesHeld();
}

TListingResult TOsServices::ListFiles(const TFileBatchSink& Take) {
    return ListDirectoryFiles(MachineListingPlan(), Take);
}

std::vector<TFileEntry> TOsServices::ListDirectory() {
    std::vector<TFileEntry> Files;
    ListFiles([&Files](std::span<const TFileEntry> Batch) {
        Files.insert(Files.end(), Batch.begin(), Batch.end());
        return true;
    });
    return Files;
}

bool TOsServices::DriveValid(char Letter) {
    int Drive = std::toupper(static_cast<unsigned char>(Letter));
    if (Drive == 'C') return true;
    if (Drive < 'D' || Drive > 'Z') return false;
    return Drive - 'D' < ExtraBlockDeviceFileSystems("/proc/self/mounts");
}

int ExtraBlockDeviceFileSystems(const char* MountTable) {
    FILE* Table = ::setmntent(MountTable, "r");
    if (Table == nullptr) return 0;
    std::vector<std::string> Root;
    std::vector<std::string> Others;
    mntent Entry{};
    char Buffer[4096];
    while (::getmntent_r(Table, &Entry, Buffer, sizeof(Buffer)) != nullptr) {
        std::vector<std::string>& Into = std::strcmp(Entry.mnt_dir, "/") == 0 ? Root : Others;
        Into.emplace_back(Entry.mnt_fsname);
    }
    ::endmntent(Table);
    auto Has = [](const std::vector<std::string>& Sources, const std::string& Source) {
        return std::find(Sources.begin(), Sources.end(), Source) != Sources.end();
    };
    std::vector<std::string> Drives;
    for (const std::string& Source : Others) {
        if (Source.starts_with("/dev/") && !Has(Root, Source) && !Has(Drives, Source))
            Drives.push_back(Source);
    }
    return static_cast<int>(Drives.size());
}

TOsServices& Os() {
    return Installed != nullptr ? *Installed : RealServices();
}

TScopedOsServices::TScopedOsServices(TOsServices& Fake)
    : Previous(std::exchange(Installed, &Fake)) {}

TScopedOsServices::~TScopedOsServices() {
    Installed = Previous;
}

}  // namespace tui
