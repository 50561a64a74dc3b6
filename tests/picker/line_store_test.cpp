// picklist's input: items read to the end of a descriptor in blocks, and items split in two.
#include "picker/line_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tui::picker {
namespace {

using ::testing::ElementsAreArray;

// Reads Bytes back from a temporary file through ReadAll.
std::vector<std::string> ReadBack(const std::string& Bytes, char Separator) {
    // The deleter closes the temporary file on every way out of the function.
    std::unique_ptr<FILE, int (*)(FILE*)> File(std::tmpfile(), std::fclose);
    EXPECT_EQ(std::fwrite(Bytes.data(), 1, Bytes.size(), File.get()), Bytes.size());
    // ReadAll gets the bare descriptor, so the bytes must first leave the stdio buffer and the
    // file offset must return to 0. Otherwise reading would begin at the end and find nothing.
    std::fflush(File.get());
    std::rewind(File.get());
    TLineStore Store;
    size_t Ticked = 0;
    EXPECT_TRUE(Store.ReadAll(fileno(File.get()), Separator, [&](size_t N) { Ticked = N; }));
    // The last count reported may lag behind the final one but not pass it. If the callback is not
    // called, Ticked stays 0 and this still holds.
    EXPECT_LE(Ticked, Store.Count());
    std::vector<std::string> Lines;
    // Each item becomes a string of its own, because Store is gone once the function returns.
    for (size_t I = 0; I < Store.Count(); ++I) Lines.emplace_back(Store[I]);
    return Lines;
}

TEST(LineStore, ItemsEndAtTheSeparatorAndKeepEveryOtherByte) {
    using namespace std::string_literals;
    // A separator ends an item rather than standing between two, so "\n" alone is one empty item
    // while no bytes are no item. The s suffix keeps what follows an embedded \0; a plain literal
    // would end there.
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
        EXPECT_THAT(ReadBack(Bytes, Separator), ElementsAreArray(Expected));
    }
}

TEST(LineStore, ItemsAcrossAndBeyondTheBlocksComeBackWhole) {
    std::vector<std::string> Expected;
    std::string Bytes;
    for (int I = 0; I < 120000; ++I) {  // about 6 MiB, more than one block
        Expected.push_back("item " + std::to_string(I) + std::string(I % 80, 'x'));
    }
    // Ordinary items stand on both sides of the long one, so the text after it must come back
    // whole too.
    Expected.insert(Expected.begin() + 70000, std::string(9 << 20, 'L'));  // more than a block
    for (const std::string& Line : Expected) Bytes.append(Line).push_back('\n');
    const std::vector<std::string> Lines = ReadBack(Bytes, '\n');
    // A wrong count stops the test here. The comparison below is a plain bool, so a failure does
    // not print megabytes of text.
    ASSERT_EQ(Lines.size(), Expected.size());
    EXPECT_TRUE(Lines == Expected);
}

TEST(LineStore, AddedItemsAreCopies) {
    TLineStore Store;
    std::string Arg = "first";
    Store.Add(Arg);
    // This temporary ends with the statement, so its 5 MiB must have been copied by then, and
    // "first" must survive the large addition.
    Store.Add(std::string(5 << 20, 'y'));
    Arg = "xxxxx";
    ASSERT_EQ(Store.Count(), 2u);
    EXPECT_EQ(Store[0], "first");
    EXPECT_EQ(Store[1].size(), size_t(5) << 20);
}

TEST(LineStore, AReadErrorIsReported) {
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    ::close(Pipe[0]);
    TLineStore Store;
    // Reading a write-only descriptor fails instead of returning 0 for the end of input. So false
    // means an error, while an empty input gives true in ReadBack.
    EXPECT_FALSE(Store.ReadAll(Pipe[1], '\n', nullptr));  // the write end cannot be read
    ::close(Pipe[1]);
}

TEST(SplitItem, TheFirstDelimiterSplitsTextFromValue) {
    // The Value is all that follows the first delimiter, later delimiters included. A delimiter
    // may take several bytes: in "x→y→z" the arrow fills bytes 1 to 3, so the Value starts at byte
    // 4.
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> Cases = {
        {"red:1", ":", "red", "1"},
        {"a:b:c", ":", "a", "b:c"},
        {":v", ":", "", "v"},
        {"t:", ":", "t", ""},
        {"plain", ":", "plain", "plain"},  // no delimiter: both are the item
        {"a:b", "", "a:b", "a:b"},         // no delimiter asked for
        {"x→y→z", "→", "x", "y→z"},
    };
    for (const auto& [Item, Delimiter, Text, Value] : Cases) {
        const TSplitItem S = SplitItem(Item, Delimiter);
        EXPECT_EQ(S.Text, Text) << Item;
        EXPECT_EQ(S.Value, Value) << Item;
    }
}

}  // namespace
}  // namespace tui::picker
