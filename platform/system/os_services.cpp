// The Linux operating-system services and the switch that lets tests install others.
#include <fcntl.h>
#include <mntent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include <picklist/platform/system/os_services.h>

namespace tui {

// The count of tui::heap_count, when the program links it; a weak reference, so that the
// platform neither needs it nor pulls it in.
[[gnu::weak]] TUI_API int64_t HeapBytesHeld();

namespace {

// Null means the real services are in force. The pointer does not own its object and has no lock,
// so switch it only while no other thread calls Os().
TOsServices* Installed = nullptr;

// Built on the first call, so Os() also works during the static initialisation of other files.
TOsServices& RealServices() {
    static TOsServices Real;
    return Real;
}

// The most that the heap can hold: the process's data-size limit or the physical memory,
// whichever is smaller, and at most MaxHeapAllowance.
int64_t HeapAllowance() {
    int64_t Allowance = MaxHeapAllowance;
    rlimit Limit{};
    // RLIM_INFINITY must be tested first: cast to int64_t it would turn negative and win the min.
    if (::getrlimit(RLIMIT_DATA, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY) {
        Allowance = std::min<int64_t>(Allowance, static_cast<int64_t>(Limit.rlim_cur));
    }
    const long Pages = ::sysconf(_SC_PHYS_PAGES);
    const long PageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a figure it cannot tell, and that bound is then skipped. With 1,048,576
    // pages of 4096 bytes the product is 4,294,967,296, so the cap of 999,999,999 stays.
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
    // A hundredth is 10,000,000 ns, so 987,654,321 ns gives 98; the division truncates and cannot
    // reach 100.
    return {static_cast<uint16_t>(Local.tm_hour), static_cast<uint16_t>(Local.tm_min),
            static_cast<uint16_t>(Local.tm_sec), static_cast<uint16_t>(Now.tv_nsec / 10'000'000)};
}

int64_t TOsServices::FreeHeap() {
    static const int64_t Allowance = HeapAllowance();
    // The weak function's address is null when nothing defines it, so this test picks the source
    // of the figure.
    return Allowance - (HeapBytesHeld ? HeapBytesHeld() : AnonymousResidentBytes());
}

TListingResult TOsServices::ListFiles(const TFileBatchSink& Take, const TFileBatchWork& Work) {
    return ListDirectoryFiles(MachineListingPlan(), Take, Work);
}

bool TOsServices::HandOn(std::span<const TFileEntry> Batch, const TFileBatchSink& Take,
                         const TFileBatchWork& Work) {
    if (!Work) return Take(Batch);
    // Work may change or empty entries, so it gets a copy and the caller's batch stays as it was.
    std::vector<TFileEntry> Copy(Batch.begin(), Batch.end());
    Work(Copy);
    return Take(Copy);
}

std::vector<TFileEntry> TOsServices::ListDirectory() {
    std::vector<TFileEntry> Files;
    // Goes through the virtual ListFiles, so an override's files are gathered too. The result is
    // dropped: after a read error the caller simply gets the files handed on before it.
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
    // With two extra devices, D (0 < 2) and E (1 < 2) are valid and F (2 < 2) is not.
    return Drive - 'D' < ExtraBlockDeviceFileSystems("/proc/self/mounts");
}

int64_t AnonymousResidentBytes() {
    const int Fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return 0;
    char Text[128];
    const ssize_t Length = ::read(Fd, Text, sizeof(Text) - 1);
    ::close(Fd);
    if (Length <= 0) return 0;
    Text[Length] = '\0';
    // Pages: the whole program, resident, resident and backed by a file or shared memory, ...
    long long Size = 0, Resident = 0, Shared = 0;
    if (std::sscanf(Text, "%lld %lld %lld", &Size, &Resident, &Shared) != 3) return 0;
    // 5000 resident pages, 3000 of them shared, leave 2000, or 8,192,000 bytes with 4096-byte
    // pages.
    return std::max(0LL, Resident - Shared) * ::sysconf(_SC_PAGESIZE);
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
        // Copies the name, because the next getmntent_r call overwrites Buffer.
        Into.emplace_back(Entry.mnt_fsname);
    }
    ::endmntent(Table);
    auto Has = [](const std::vector<std::string>& Sources, const std::string& Source) {
        return std::find(Sources.begin(), Sources.end(), Source) != Sources.end();
    };
    std::vector<std::string> Drives;
    // Filtering waits for the whole table, as the root's entry may follow another mount of its
    // device. With /dev/sda2 on / and /home, /dev/sdb1 on /mnt and /srv, and tmpfs on /run, the
    // count is 1.
    for (const std::string& Source : Others) {
        if (Source.starts_with("/dev/") && !Has(Root, Source) && !Has(Drives, Source))
            Drives.push_back(Source);
    }
    return static_cast<int>(Drives.size());
}

TOsServices& Os() {
    return Installed != nullptr ? *Installed : RealServices();
}

// Scopes may nest, each remembering the one before, so they must end in reverse order.
TScopedOsServices::TScopedOsServices(TOsServices& Fake)
    : Previous(std::exchange(Installed, &Fake)) {}

TScopedOsServices::~TScopedOsServices() {
    Installed = Previous;
}

}  // namespace tui
