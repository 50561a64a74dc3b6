// A test fixture that runs each test inside a fresh temporary directory, and its helpers.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace tui::test {

class TTempDirectoryTest : public ::testing::Test {
protected:
    // Makes the directory and enters it; TearDown returns to the old one and removes it.
    void SetUp() override;
    void TearDown() override;

    static void MakeFile(const std::string& Name, const std::string& Content = "");
    static void SetModified(const std::string& Name, time_t When);

    std::filesystem::path OldDir;
    std::filesystem::path Dir;
};

// For its lifetime the current directory is searchable but not readable, for root too: root
// then runs with the effective user id of nobody (65534), whom the permissions bind.
class TUnreadableCurrentDirectory {
public:
    TUnreadableCurrentDirectory();
    ~TUnreadableCurrentDirectory();
    TUnreadableCurrentDirectory(const TUnreadableCurrentDirectory&) = delete;
    TUnreadableCurrentDirectory& operator=(const TUnreadableCurrentDirectory&) = delete;

private:
    bool WasRoot;
};

// Seconds since the epoch of a local calendar time.
time_t LocalTime(int Year, int Month, int Day, int Hour, int Minute, int Second);

}  // namespace tui::test
