// The Linux operating-system services and the switch that lets tests install others.
#include "platform/os_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <mntent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

namespace tui {

namespace {

// Answers clock, heap, directory and drive queries from Linux calls, behind one pointer that
// decides who answers. Os() returns the installed object if there is one, else a shared default. A
// directory listing gathers the names first, then stats each one and packs its metadata into DOS
// form. A drive query counts the mounted devices afresh.
TOsServices* Installed = nullptr;

TOsServices& RealServices() {
    // Built on first use, so initialisers that run before main can already call it.
    static TOsServices Real;
    return Real;
}

struct TDirCloser {
    void operator()(DIR* Dir) const { ::closedir(Dir); }
};
using TDirHandle = std::unique_ptr<DIR, TDirCloser>;

constexpr int DosFirstYear = 1980;
constexpr int DosLastYear = 2107;
constexpr uint32_t DosEarliest = 0x00210000;  // 1980-01-01 00:00:00
constexpr uint32_t DosLatest = 0xFF9FBF7D;    // 2107-12-31 23:59:58

// Packed local time: time (hour, minute, second / 2) in the low word, date (years since 1980,
// month, day) in the high word; times outside the packable years clamp to its ends.
uint32_t DosTimeOf(time_t Time) {
    std::tm Local{};
    // The conversion fails when the year does not fit tm_year, so the sign of Time tells which end
    // to clamp to.
    if (::localtime_r(&Time, &Local) == nullptr) return Time < 0 ? DosEarliest : DosLatest;
    int Year = Local.tm_year + 1900;
    if (Year < DosFirstYear) return DosEarliest;
    if (Year > DosLastYear) return DosLatest;
    // tm_mon counts from 0, hence the + 1: 2024-03-15 gives 44 << 9 | 3 << 5 | 15 = 0x586F.
    uint32_t Date =
        static_cast<uint32_t>((Year - DosFirstYear) << 9 | (Local.tm_mon + 1) << 5 | Local.tm_mday);
    // Halved seconds fit five bits, so odd seconds round down: 13:45:31 packs as 0x6DAF, the same
    // as 13:45:30.
    uint32_t Clock =
        static_cast<uint32_t>(Local.tm_hour << 11 | Local.tm_min << 5 | Local.tm_sec / 2);
    return Date << 16 | Clock;
}

// Entries that cannot be ordinary files, known without a stat.
bool SurelyNotFile(unsigned char Type) {
    return Type != DT_REG && Type != DT_LNK && Type != DT_UNKNOWN;
}

std::vector<std::string> VisibleNames(DIR* Dir) {
    std::vector<std::string> Names;
    while (const dirent* Entry = ::readdir(Dir)) {
        // The dot test also drops "." and "..". Links and unknown types stay, as only a stat can
        // settle them.
        if (Entry->d_name[0] == '.' || SurelyNotFile(Entry->d_type)) continue;
        Names.emplace_back(Entry->d_name);
    }
    return Names;
}

TFileEntry FileEntryOf(std::string&& Name, const struct stat& Info) {
    TFileEntry File;
    File.Name = std::move(Name);
    File.Attr = (Info.st_mode & S_IWUSR) ? 32 : 33;
    File.Time = DosTimeOf(Info.st_mtime);
    // Without the cap a file of 5,000,000,000 bytes would wrap to 705,032,704.
    File.Size = Info.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(Info.st_size);
    return File;
}

}  // namespace

TTimeOfDay TOsServices::TimeOfDay() {
    timespec Now{};
    ::clock_gettime(CLOCK_REALTIME, &Now);
    std::tm Local{};
    ::localtime_r(&Now.tv_sec, &Local);
    // Ten million nanoseconds make one hundredth: 987,654,321 gives 98.
    return {static_cast<uint16_t>(Local.tm_hour), static_cast<uint16_t>(Local.tm_min),
            static_cast<uint16_t>(Local.tm_sec), static_cast<uint16_t>(Now.tv_nsec / 10'000'000)};
}

int64_t TOsServices::FreeHeap() {
    return static_cast<int64_t>(::mallinfo2().fordblks);
}

std::vector<TFileEntry> TOsServices::ListDirectory() {
    TDirHandle Dir(::opendir("."));
    // A directory that cannot be opened looks the same to the caller as an empty one.
    if (!Dir) return {};
    std::vector<std::string> Names = VisibleNames(Dir.get());
    std::vector<TFileEntry> Files;
    Files.reserve(Names.size());
    for (std::string& Name : Names) {
        struct stat Info {};
        // stat, not lstat: a link is what it points to; a file gone since readdir is skipped.
        if (::fstatat(::dirfd(Dir.get()), Name.c_str(), &Info, 0) != 0) continue;
        if (S_ISREG(Info.st_mode)) Files.push_back(FileEntryOf(std::move(Name), Info));
    }
    return Files;
}

bool TOsServices::DriveValid(char Letter) {
    int Drive = std::toupper(static_cast<unsigned char>(Letter));
    if (Drive == 'C') return true;
    if (Drive < 'D' || Drive > 'Z') return false;
    // With two extra devices D (0) and E (1) are valid, F (2) is not.
    return Drive - 'D' < ExtraBlockDeviceFileSystems("/proc/self/mounts");
}

int ExtraBlockDeviceFileSystems(const char* MountTable) {
    FILE* Table = ::setmntent(MountTable, "r");
    if (Table == nullptr) return 0;
    // Sources are sorted out only after the whole table is read, since another mount of the root
    // device may be listed before "/" itself.
    std::vector<std::string> Root;
    std::vector<std::string> Others;
    mntent Entry{};
    char Buffer[4096];
    while (::getmntent_r(Table, &Entry, Buffer, sizeof(Buffer)) != nullptr) {
        std::vector<std::string>& Into = std::strcmp(Entry.mnt_dir, "/") == 0 ? Root : Others;
        // The entry's strings lie in Buffer, which the next read overwrites, so the source is
        // copied.
        Into.emplace_back(Entry.mnt_fsname);
    }
    ::endmntent(Table);
    auto Has = [](const std::vector<std::string>& Sources, const std::string& Source) {
        return std::find(Sources.begin(), Sources.end(), Source) != Sources.end();
    };
    std::vector<std::string> Drives;
    for (const std::string& Source : Others) {
        // The prefix leaves out sources such as proc and tmpfs.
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

// Nested scopes must end in reverse order, as each puts back the pointer it found.
TScopedOsServices::~TScopedOsServices() {
    Installed = Previous;
}

}  // namespace tui
