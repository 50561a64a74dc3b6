// Tests of the Linux services on real temporary directories, and of the scoped override.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include <picklist/platform/system/os_services.h>

#include "tests/support/temp_directory.h"

namespace tui {
namespace {

namespace fs = std::filesystem;

class DirectoryTest : public test::TTempDirectoryTest {
protected:
    // Lists the current directory. The system gives names in no fixed order, so they are sorted by
    // their bytes to allow comparison with a fixed list.
    static std::vector<TFileEntry> SortedListing() {
        std::vector<TFileEntry> Files = Os().ListDirectory();
        std::sort(Files.begin(), Files.end(),
                  [](const TFileEntry& A, const TFileEntry& B) { return A.Name < B.Name; });
        return Files;
    }

    static std::vector<std::string> NamesOf(const std::vector<TFileEntry>& Files) {
        std::vector<std::string> Names;
        for (const TFileEntry& File : Files) Names.push_back(File.Name);
        return Names;
    }
};

using test::LocalTime;

TEST_F(DirectoryTest, OffersOnlyVisibleOrdinaryFilesAndLinksToThem) {
    MakeFile("plain");
    MakeFile(".hidden");
    fs::create_directory("subdir");
    MakeFile("subdir/inner");
    fs::create_symlink("plain", "link-to-file");
    // The target does not exist, so there is no ordinary file behind this link and it must be left
    // out.
    fs::create_symlink("missing", "dangling");
    fs::create_directory_symlink("subdir", "link-to-dir");
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(Socket, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::strcpy(Address.sun_path, "socket");
    // Binding creates the socket's entry in the current directory, and the entry remains after the
    // descriptor is closed.
    ASSERT_EQ(::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
    ::close(Socket);

    EXPECT_EQ(NamesOf(SortedListing()), (std::vector<std::string>{"link-to-file", "plain"}));
}

TEST_F(DirectoryTest, DescribesAttributesSizesAndRawNames) {
    // An escape, a line feed and bytes that are not valid UTF-8 must come back unchanged. The name
    // sorts first because the escape, 0x1B, is below the letters.
    const std::string OddName = "\x1b[31m\n\xff\xfe caf\xc3\xa9.txt";
    MakeFile("writable", "abc");
    MakeFile("readonly");
    ASSERT_EQ(::chmod("readonly", 0444), 0);
    MakeFile(OddName, "x");

    std::vector<TFileEntry> Files = SortedListing();
    ASSERT_EQ(NamesOf(Files), (std::vector<std::string>{OddName, "readonly", "writable"}));
    EXPECT_EQ(Files[0].Size, 1u);
    // The read-only file has 33 where the writable one has 32: the lowest bit marks the
    // difference.
    EXPECT_EQ(Files[1].Attr, 33);
    EXPECT_EQ(Files[1].Size, 0u);
    EXPECT_EQ(Files[2].Attr, 32);
    EXPECT_EQ(Files[2].Size, 3u);
}

// The size field has 32 bits, and larger files get its maximum. Mere truncation would report 0
// bytes for 0x100000000 and 3 for 0x500000003. The first two cases fix the border, where sizes are
// still exact.
TEST_F(DirectoryTest, SizesBeyond32BitsSaturate) {
    struct {
        const char* Name;
        off_t Length;
        uint32_t Size;
    } const Cases[] = {
        {"largest", 0xFFFFFFFELL, 0xFFFFFFFEu},
        {"exact", 0xFFFFFFFFLL, 0xFFFFFFFFu},
        {"beyond", 0x100000000LL, 0xFFFFFFFFu},
        {"far", 0x500000003LL, 0xFFFFFFFFu},
    };
    for (const auto& Case : Cases) {
        MakeFile(Case.Name);
        ASSERT_EQ(::truncate(Case.Name, Case.Length), 0) << Case.Name;  // sparse: no space used
    }
    for (const TFileEntry& File : Os().ListDirectory()) {
        SCOPED_TRACE(File.Name);
        // The listing has its own order, so the case is found by name. The check that follows
        // protects the use of Case->Size.
        auto Case = std::find_if(std::begin(Cases), std::end(Cases),
                                 [&](const auto& C) { return File.Name == C.Name; });
        ASSERT_NE(Case, std::end(Cases));
        EXPECT_EQ(File.Size, Case->Size);
    }
}

// The year has seven bits, so the range is 1980 to 1980 + 127 = 2107, and times outside it get the
// nearest end. The lower end is month 1 and day 1, 1 << 5 | 1 = 0x21, with time 0. Seconds are
// halved: 31 is stored as 15 and reads back as 30.
TEST_F(DirectoryTest, PacksTheLocalModificationTime) {
    struct {
        const char* Name;
        time_t When;
        uint32_t Packed;
    } const Cases[] = {
        // date (year - 1980) << 9 | month << 5 | day, time hour << 11 | minute << 5 | second / 2
        {"leap-day", LocalTime(2024, 2, 29, 13, 45, 31),
         (44u << 9 | 2 << 5 | 29) << 16 | (13u << 11 | 45 << 5 | 15)},
        {"first", LocalTime(1980, 1, 1, 0, 0, 0), 0x00210000},
        {"last", LocalTime(2107, 12, 31, 23, 59, 59), 0xFF9FBF7D},
        {"before-1980", LocalTime(1975, 6, 15, 12, 0, 0), 0x00210000},
        {"after-2107", LocalTime(2120, 6, 15, 12, 0, 0), 0xFF9FBF7D},
        {"epoch-zero", 0, 0x00210000},
    };
    for (const auto& Case : Cases) {
        MakeFile(Case.Name);
        SetModified(Case.Name, Case.When);
    }
    std::vector<TFileEntry> Files = Os().ListDirectory();
    // Together with the lookup by name below, the count ensures that no case is missing from the
    // listing.
    ASSERT_EQ(Files.size(), std::size(Cases));
    for (const TFileEntry& File : Files) {
        SCOPED_TRACE(File.Name);
        auto Case = std::find_if(std::begin(Cases), std::end(Cases),
                                 [&](const auto& C) { return File.Name == C.Name; });
        ASSERT_NE(Case, std::end(Cases));
        EXPECT_EQ(File.Time, Case->Packed) << std::hex << File.Time;
    }
}

TEST_F(DirectoryTest, ADeletedDirectoryListsNothing) {
    MakeFile("file");
    fs::create_directory("doomed");
    // The process stands in the directory while it is removed, which Linux allows. The file in the
    // parent would show up if the listing looked there instead.
    fs::current_path("doomed");
    fs::remove(Dir / "doomed");
    EXPECT_TRUE(Os().ListDirectory().empty());
}

TEST_F(DirectoryTest, AnUnreadableDirectoryIsReportedWithTheReason) {
    MakeFile("file");
    int Calls = 0;
    TListingResult Result;
    {
        test::TUnreadableCurrentDirectory Locked;
        // The callback counts its calls and returns true, so a listing that did hand on a batch
        // would not be stopped by it.
        Result = Os().ListFiles([&Calls](auto) { return ++Calls > 0; });
        EXPECT_TRUE(Os().ListDirectory().empty());
    }
    EXPECT_EQ(Result.Status, TListingStatus::Unreadable);
    EXPECT_EQ(Result.Error, EACCES);
    EXPECT_EQ(Calls, 0);
    // The lock ended with the block above, and the same directory can be listed again.
    EXPECT_EQ(Os().ListFiles([](auto) { return true; }).Status, TListingStatus::Finished);
}

TEST(DriveTest, CIsAlwaysPresentAndFurtherDrivesFollowWithoutGaps) {
    TOsServices& Services = Os();
    EXPECT_TRUE(Services.DriveValid('C'));
    EXPECT_TRUE(Services.DriveValid('c'));
    // '[' comes directly after 'Z' in ASCII and so tests the upper border of the letters.
    for (char NotADrive : {'1', '?', '\0', '['}) EXPECT_FALSE(Services.DriveValid(NotADrive));
    bool Ended = false;
    for (char Letter = 'D'; Letter <= 'Z'; ++Letter) {
        SCOPED_TRACE(Letter);
        bool Valid = Services.DriveValid(Letter);
        EXPECT_EQ(Services.DriveValid(char(Letter - 'A' + 'a')), Valid);
        // After the first letter without a drive, the later ones must have none: if E is the last
        // drive, F to Z are all invalid.
        if (Ended) {
            EXPECT_FALSE(Valid);
        }
        Ended = Ended || !Valid;
    }
}

// In the second table /srv shares the root's device and tmpfs has no block device. /dev/sdb1
// counts once despite two mounts, and /dev/sdc1 makes 2. In the last table the root's device
// appears first under /data, so the root must be taken into account wherever it is listed. The
// \040 is how a mount table writes a blank within a path.
TEST_F(DirectoryTest, DrivesAreTheDistinctBlockDevicesBesidesTheRoot) {
    const struct {
        const char* Name;
        const char* Table;
        int Drives;
    } Cases[] = {
        {"root only", "/dev/vda / ext4 rw 0 0\nproc /proc proc rw 0 0\n", 0},
        {"mounted twice, root bound elsewhere",
         "/dev/vda / ext4 rw 0 0\n/dev/vda /srv ext4 rw 0 0\n/dev/sdb1 /data ext4 rw 0 0\n"
         "/dev/sdb1 /etc/hosts ext4 rw 0 0\ntmpfs /tmp tmpfs rw 0 0\n"
         "/dev/sdc1 /media/usb\\040stick vfat rw 0 0\n",
         2},
        {"root on an overlay", "overlay / overlay rw 0 0\n/dev/sda1 /etc/hosts ext4 rw 0 0\n", 1},
        {"root listed last", "/dev/sdb1 /data ext4 rw 0 0\n/dev/sdb1 / ext4 rw 0 0\n", 0},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        MakeFile("mounts", Case.Table);
        EXPECT_EQ(ExtraBlockDeviceFileSystems("mounts"), Case.Drives);
    }
    // A table that cannot be opened counts as no further drives.
    EXPECT_EQ(ExtraBlockDeviceFileSystems("no-such-table"), 0);
}

TEST(TimeOfDayTest, FieldsAreInRangeAndFollowTheLocalClock) {
    // Taken before the call under test, so the expected time is never the later one unless the
    // clock is set back.
    time_t Before = std::time(nullptr);
    TTimeOfDay Now = Os().TimeOfDay();
    std::tm Local{};
    ::localtime_r(&Before, &Local);
    EXPECT_LT(Now.Hour, 24);
    EXPECT_LT(Now.Minute, 60);
    // Allows 60, the value of a leap second.
    EXPECT_LT(Now.Second, 61);
    EXPECT_LT(Now.Hundredths, 100);
    int Seconds = Now.Hour * 3600 + Now.Minute * 60 + Now.Second;
    int Expected = Local.tm_hour * 3600 + Local.tm_min * 60 + Local.tm_sec;
    // Adding a day before the modulo handles midnight: from 23:59:59 to 00:00:00 it is 0 - 86399 +
    // 86400 = 1 second. Without it the difference would be negative and pass whatever its size.
    EXPECT_LE((Seconds - Expected + 86400) % 86400, 2);
}

// Without the heap count, the figure is the anonymous resident memory: the pages of a mapping
// count once touched and no more once unmapped.
TEST(FreeHeapTest, AnonymousResidentMemoryFollowsTouchedPages) {
    // With 64 MiB the effect stands out from the rest of the process: the checks leave an eighth,
    // 8 MiB, for other changes. The differences are signed because the figure may also fall below
    // Before.
    constexpr size_t Size = size_t(64) << 20;
    const int64_t Before = AnonymousResidentBytes();
    EXPECT_GT(Before, 0);
    void* Block = ::mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(Block, MAP_FAILED);
    EXPECT_LT(AnonymousResidentBytes() - Before, int64_t(Size / 8)) << "not yet touched";
    // Writing to the pages is what makes the kernel back them with memory; mmap alone only
    // reserves addresses.
    std::memset(Block, 1, Size);
    EXPECT_GE(AnonymousResidentBytes() - Before, int64_t(Size - Size / 8));
    ::munmap(Block, Size);
    EXPECT_LT(AnonymousResidentBytes() - Before, int64_t(Size / 8));
}

TEST(FreeHeapTest, StaysWithinTheAllowance) {
    const int64_t Free = Os().FreeHeap();
    EXPECT_GT(Free, 0);
    EXPECT_LT(Free, MaxHeapAllowance);
}

// Replaces the time of day alone and inherits the other services from TOsServices.
class TFixedClock : public TOsServices {
public:
    explicit TFixedClock(uint16_t AHour) : Hour(AHour) {}
    TTimeOfDay TimeOfDay() override { return {Hour, 0, 0, 0}; }

private:
    uint16_t Hour;
};

TEST(ScopedOsServicesTest, InstallsAndRestoresInNestedOrder) {
    TOsServices* Real = &Os();
    // Both clocks are declared outside the scopes that install them, so neither is destroyed while
    // it is in use.
    TFixedClock Outer(7);
    TFixedClock Inner(9);
    {
        TScopedOsServices UseOuter(Outer);
        EXPECT_EQ(&Os(), &Outer);
        {
            TScopedOsServices UseInner(Inner);
            EXPECT_EQ(Os().TimeOfDay().Hour, 9);
        }
        // The end of the inner scope brings back the outer clock, not the real services: each
        // scope restores what it found.
        EXPECT_EQ(Os().TimeOfDay().Hour, 7);
    }
    EXPECT_EQ(&Os(), Real);
}

}  // namespace
}  // namespace tui
