// The temporary-directory fixture.
#include "tests/support/temp_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>

namespace tui::test {

namespace fs = std::filesystem;

// Runs each test inside a fresh temporary directory and offers helpers for files, their times and
// local dates. SetUp notes the old directory in OldDir and moves into the new one, so relative
// names given to the helpers land there. TearDown goes back first, then unlocks and removes it.
void TTempDirectoryTest::SetUp() {
    OldDir = fs::current_path();
    std::string Pattern = (fs::temp_directory_path() / "tui_test_XXXXXX").string();
    // mkdtemp fills in the X's in place, so Dir can be taken from Pattern only afterwards.
    ASSERT_NE(::mkdtemp(Pattern.data()), nullptr);
    Dir = Pattern;
    fs::current_path(Dir);
}

void TTempDirectoryTest::TearDown() {
    fs::current_path(OldDir);
    std::error_code Ignored;
    fs::permissions(Dir, fs::perms::owner_all, Ignored);  // a test may have locked it
    fs::remove_all(Dir, Ignored);
}

void TTempDirectoryTest::MakeFile(const std::string& Name, const std::string& Content) {
    int Fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(Fd, 0) << Name;
    ASSERT_EQ(::write(Fd, Content.data(), Content.size()), ssize_t(Content.size()));
    ::close(Fd);
}

void TTempDirectoryTest::SetModified(const std::string& Name, time_t When) {
    timeval Times[2] = {{When, 0}, {When, 0}};
    ASSERT_EQ(::utimes(Name.c_str(), Times), 0) << Name;
}

namespace {
constexpr uid_t Nobody = 65534;
}  // namespace

TUnreadableCurrentDirectory::TUnreadableCurrentDirectory() : WasRoot(::geteuid() == 0) {
    // Leaves search permission without read: files open by name, but listing fails. Root would
    // pass regardless, hence the switch of user, which comes after the chmod and is undone before
    // the next.
    EXPECT_EQ(::chmod(".", 0311), 0);
    if (WasRoot) {
        EXPECT_EQ(::seteuid(Nobody), 0);
    }
}

TUnreadableCurrentDirectory::~TUnreadableCurrentDirectory() {
    if (WasRoot) {
        EXPECT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(::chmod(".", 0755), 0);
}

time_t LocalTime(int Year, int Month, int Day, int Hour, int Minute, int Second) {
    std::tm Local{};
    Local.tm_year = Year - 1900;
    Local.tm_mon = Month - 1;
    Local.tm_mday = Day;
    Local.tm_hour = Hour;
    Local.tm_min = Minute;
    Local.tm_sec = Second;
    // Lets mktime work out whether summer time applies.
    Local.tm_isdst = -1;
    return std::mktime(&Local);
}

}  // namespace tui::test
