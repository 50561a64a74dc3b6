// picklist's input: a descriptor read to its end in blocks of whole items, copies of items,
// items split in two.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "picker/input_blocks.h"
#include "picker/line_store.h"

namespace tui::picker {
namespace {

using ::testing::ElementsAreArray;

// The items of the blocks read, each block checked to end with a separator but the last.
struct TReadBack {
    // Items from all blocks run together here in arrival order, so a test can compare them with
    // the input no matter where the block borders fell.
    std::vector<std::string> Items;
    size_t Blocks = 0;
    // Starts true so that the first block passes the check in Add, then tells whether the latest
    // item was closed by a separator.
    bool LastEnded = true;

    // Takes one item per turn off the front of the block. For "a\nb" the first turn stores "a" and
    // drops two bytes; the second finds no separator, stores "b" and leaves LastEnded false, so a
    // further block would fail the test.
    void Add(const TBlock& Block, char Separator) {
        EXPECT_TRUE(LastEnded) << "a block before the last one ended inside an item";
        std::string_view Bytes = Block.View();
        EXPECT_FALSE(Bytes.empty());
        while (!Bytes.empty()) {
            // A missing separator gives npos, the largest size_t, which min turns into the length
            // of what remains.
            const size_t End = std::min(Bytes.find(Separator), Bytes.size());
            Items.emplace_back(Bytes.substr(0, End));
            LastEnded = End < Bytes.size();
            // Without a separator End + 1 would pass the end, and remove_prefix must not be given
            // more than the view holds.
            Bytes.remove_prefix(std::min(End + 1, Bytes.size()));
        }
        ++Blocks;
    }
};

// Goes through a temporary file because ReadBlocks needs a real descriptor; fclose, run by the
// unique_ptr, also removes the file.
TReadBack ReadFile(const std::string& Bytes, char Separator) {
    std::unique_ptr<FILE, int (*)(FILE*)> File(std::tmpfile(), std::fclose);
    EXPECT_EQ(std::fwrite(Bytes.data(), 1, Bytes.size(), File.get()), Bytes.size());
    // ReadBlocks reads the descriptor beneath the FILE, so bytes still in the stdio buffer would
    // be missed.
    std::fflush(File.get());
    // The descriptor shares the offset that writing moved to the end; without this the read would
    // find nothing.
    std::rewind(File.get());
    TReadBack Back;
    EXPECT_TRUE(ReadBlocks(fileno(File.get()), Separator, nullptr,
                           [&](TBlock B) { Back.Add(B, Separator); }));
    return Back;
}

TEST(ReadBlocks, ItemsEndAtTheSeparatorAndKeepEveryOtherByte) {
    using namespace std::string_literals;
    // Cases with an embedded NUL need the s suffix, as a string made from a plain literal would
    // stop at the first NUL.
    const std::vector<std::tuple<std::string, char, std::vector<std::string>>> Cases = {
        {"", '\n', {}},
        {"\n", '\n', {""}},
        {"a\nb\n", '\n', {"a", "b"}},
        {"a\nb", '\n', {"a", "b"}},  // the last item needs no separator
        {"a\n\n\nb\n", '\n', {"a", "", "", "b"}},
        {"dos\r\n\xFF\x01\n", '\n', {"dos\r", "\xFF\x01"}},
        {"a b\nc\0d\0"s, '\0', {"a b\nc", "d"}},
        {"x\0y\n"s, '\n', {"x\0y"s}},
    };
    for (const auto& [Bytes, Separator, Expected] : Cases) {
        SCOPED_TRACE(::testing::PrintToString(Bytes));
        EXPECT_THAT(ReadFile(Bytes, Separator).Items, ElementsAreArray(Expected));
    }
}

TEST(ReadBlocks, ItemsAcrossAndBeyondTheBlocksComeBackWhole) {
    std::vector<std::string> Expected;
    std::string Bytes;
    // The padding of 0 to 79 bytes varies the item lengths, so block borders can fall at different
    // places within an item.
    for (int I = 0; I < 120000; ++I) {  // about 6 MiB, several blocks
        Expected.push_back("item " + std::to_string(I) + std::string(I % 80, 'x'));
    }
    Expected.insert(Expected.begin() + 70000, std::string(9 << 20, 'L'));  // more than a block
    for (const std::string& Line : Expected) Bytes.append(Line).push_back('\n');
    // Drops the final separator, so the last item is ended by the end of the input alone.
    Bytes.pop_back();
    const TReadBack Back = ReadFile(Bytes, '\n');
    EXPECT_GT(Back.Blocks, 2u);
    ASSERT_EQ(Back.Items.size(), Expected.size());
    // Compared as a bool, so a mismatch does not print megabytes of text.
    EXPECT_TRUE(Back.Items == Expected);
}

// While the writer pauses, the whole items read so far go out and the ticks go on.
TEST(ReadBlocks, WholeItemsGoOutWhileTheWriterPauses) {
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    // Guards Back and Ticks, which the reading thread changes while Seen looks at them.
    std::mutex Lock;
    TReadBack Back;
    size_t Ticks = 0;
    auto Reading = std::async(std::launch::async, [&] {
        return ReadBlocks(
            Pipe[0], '\n',
            [&] {
                std::lock_guard Guard(Lock);
                ++Ticks;
            },
            [&](TBlock B) {
                std::lock_guard Guard(Lock);
                Back.Add(B, '\n');
            });
    });
    // Polls for up to 20 seconds until enough items have arrived and at least one tick has run;
    // false means the time ran out.
    auto Seen = [&](size_t Items) {
        for (auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             std::chrono::steady_clock::now() < Until;) {
            {
                // The inner scope frees the lock before the sleep, so the reader's callbacks are
                // not held up.
                std::lock_guard Guard(Lock);
                if (Back.Items.size() >= Items && Ticks > 0) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    ASSERT_EQ(::write(Pipe[1], "one\ntwo\nthr", 11), 11);
    // The write end is still open, so these two items cannot have been released by the end of the
    // input; "thr" must wait for its remaining bytes.
    EXPECT_TRUE(Seen(2)) << "the whole items waited for the end of the input";
    ASSERT_EQ(::write(Pipe[1], "ee\n", 3), 3);
    ::close(Pipe[1]);
    // Waits for the reader to finish, after which Back can be read without the lock.
    EXPECT_TRUE(Reading.get());
    ::close(Pipe[0]);
    EXPECT_THAT(Back.Items, ElementsAreArray({"one", "two", "three"}));
}

// Signals that interrupt the reading (a handler without SA_RESTART, as a terminal's resize
// brings) lose nothing and end nothing.
TEST(ReadBlocks, InterruptedReadsGoOn) {
    struct sigaction Quiet {
    }, Saved{};
    // An empty handler is needed because SIGUSR1 would by default end the process; with the flags
    // left zero, a blocked read fails with EINTR instead of restarting.
    Quiet.sa_handler = [](int) {};
    ASSERT_EQ(::sigaction(SIGUSR1, &Quiet, &Saved), 0);
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    std::promise<pthread_t> Reader;
    std::atomic<bool> Done = false;
    // Keeps the reading thread from ending until the last signal is sent, since pthread_kill needs
    // a thread that still exists.
    std::atomic<bool> Released = false;
    TReadBack Back;
    auto Reading = std::async(std::launch::async, [&] {
        Reader.set_value(::pthread_self());
        const bool Read = ReadBlocks(Pipe[0], '\n', nullptr, [&](TBlock B) { Back.Add(B, '\n'); });
        Done = true;
        while (!Released) std::this_thread::yield();  // alive while it may get signals
        return Read;
    });
    // Blocks until the reader has published its id, so no signal is sent before there is a thread
    // to take it.
    const pthread_t Thread = Reader.get_future().get();
    std::vector<std::string> Expected;
    for (int I = 0; I < 50; ++I) {
        // Twenty signals 200 microseconds apart hit the reader for at least 4 ms before each line
        // is written, while it has nothing new to read.
        for (int Signal = 0; Signal < 20; ++Signal) {
            ::pthread_kill(Thread, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const std::string Line = "item " + std::to_string(I) + "\n";
        ASSERT_EQ(::write(Pipe[1], Line.data(), Line.size()), ssize_t(Line.size()));
        Expected.push_back(Line.substr(0, Line.size() - 1));
    }
    ::close(Pipe[1]);
    // Signals go on after the write end is closed, so the read that meets the end of the input may
    // be interrupted too.
    while (!Done) {
        ::pthread_kill(Thread, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Released = true;
    EXPECT_TRUE(Reading.get());
    ::close(Pipe[0]);
    ::sigaction(SIGUSR1, &Saved, nullptr);
    EXPECT_THAT(Back.Items, ElementsAreArray(Expected));
}

TEST(ReadBlocks, AReadErrorIsReported) {
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    ::close(Pipe[0]);
    // The write end of a pipe is not open for reading, so read fails at once, which must give
    // false and not pass for an empty input.
    EXPECT_FALSE(ReadBlocks(Pipe[1], '\n', nullptr, [](TBlock) {}));  // cannot be read
    ::close(Pipe[1]);
}

TEST(LineStore, AddedItemsAreCopies) {
    TLineStore Store;
    std::string Arg = "first";
    Store.Add(Arg);
    Store.Add(std::string(5 << 20, 'y'));  // more than a block
    Store.Add("");
    // Overwrites the argument with text of the same length; a store that kept only a view of Arg
    // would no longer show "first".
    Arg = "xxxxx";
    ASSERT_EQ(Store.Count(), 3u);
    EXPECT_EQ(Store[0], "first");
    EXPECT_EQ(Store[1], std::string(5 << 20, 'y'));
    EXPECT_EQ(Store[2], "");
}

TEST(SplitItem, TheFirstDelimiterSplitsTextFromValue) {
    // clang-format off
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> Cases = {
        {"red:1", ":", "red", "1"},
        {"a:b:c", ":", "a", "b:c"},
        {":v", ":", "", "v"},
        {"t:", ":", "t", ""},
        {"plain", ":", "plain", "plain"},  // no delimiter: both are the item
        {"a:b", "", "a:b", "a:b"},         // no delimiter asked for
        {"x→y→z", "→", "x", "y→z"},
    };
    // clang-format on
    for (const auto& [Item, Delimiter, Text, Value] : Cases) {
        // Only the first delimiter counts, so "a:b:c" gives "a" and "b:c". The arrow takes several
        // bytes in UTF-8, and the value must start after all of them.
        const TSplitItem S = SplitItem(Item, Delimiter);
        EXPECT_EQ(S.Text, Text) << Item;
        EXPECT_EQ(S.Value, Value) << Item;
    }
}

}  // namespace
}  // namespace tui::picker
