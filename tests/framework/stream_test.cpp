// Tests of the streams: round trips, the string format, errors and reads past the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <picklist/framework/objects/stream.h>

namespace tui {
namespace {

using TBytes = std::vector<uint8_t>;

TEST(StreamTest, IntegersAreLittleEndianAndRoundTrip) {
    TMemoryStream S;
    S.WriteUInt8(0xAB);
    S.WriteUInt16(0x1234);
    S.WriteInt32(-2);
    S.WriteInt32(0x01020304);
    // Low byte first: 0x1234 becomes 34 12, and -2 in two's complement becomes FE FF FF FF.
    EXPECT_EQ(S.GetBytes(), (TBytes{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));

    S.Seek(0);
    EXPECT_EQ(S.ReadUInt8(), 0xAB);
    EXPECT_EQ(S.ReadUInt16(), 0x1234);
    EXPECT_EQ(S.ReadInt32(), -2);
    EXPECT_EQ(S.ReadInt32(), 0x01020304);
    EXPECT_EQ(S.Status, stOk);
}

TEST(StreamTest, WriteOverwritesAtThePositionAndExtends) {
    TMemoryStream S(TBytes{1, 2, 3});
    S.Seek(2);
    const uint8_t More[] = {9, 8, 7};
    S.Write(More, sizeof(More));
    // Position 2 holds the last old byte, so the 9 replaces it and 8 and 7 make the stream longer;
    // the position ends behind the last byte written.
    EXPECT_EQ(S.GetBytes(), (TBytes{1, 2, 9, 8, 7}));
    EXPECT_EQ(S.GetPos(), 5u);
}

TEST(StreamTest, StringsAreALengthByteAndTheCharacters) {
    struct TCase {
        // The lengths run up to 255, the most a single length byte can hold. The 0xCD characters
        // and the lengths above 127 would show any mix-up of signed and unsigned bytes.
        std::string S;
    } Cases[] = {{""}, {"A:\\"}, {std::string(200, '\xCD')}, {std::string(255, 'z')}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.S.size());
        PString P = NewStr(Case.S);
        TMemoryStream S;
        S.WriteStr(P);
        DisposeStr(P);
        const TBytes& Written = S.GetBytes();
        // The empty string is written as the single byte 0.
        EXPECT_EQ(std::string(Written.begin(), Written.end()), char(Case.S.size()) + Case.S);

        S.Seek(0);
        PString Back = S.ReadStr();
        // An empty string comes back as a null pointer, not as an allocated empty one; StrView and
        // DisposeStr take that null as well.
        EXPECT_EQ(Back == nullptr, Case.S.empty());
        EXPECT_EQ(StrView(Back), Case.S);
        EXPECT_EQ(S.Status, stOk);
        DisposeStr(Back);
    }
}

TEST(StreamTest, ReadingPastTheEndReadsZerosAndKillsTheStream) {
    TMemoryStream S(TBytes{1, 2, 3});
    // Filled with 0x55, so the zeros checked below must come from Read.
    uint8_t Buf[4] = {0x55, 0x55, 0x55, 0x55};
    S.Read(Buf, 4);
    EXPECT_EQ(S.Status, stReadError);
    EXPECT_EQ(TBytes(Buf, Buf + 4), (TBytes{0, 0, 0, 0}));
    // A read that is too long takes nothing: the three bytes present are not delivered and the
    // position does not move.
    EXPECT_EQ(S.GetPos(), 0u);

    // Bytes remain, but a dead stream reads only zeros and drops writes.
    EXPECT_EQ(S.ReadUInt16(), 0);
    S.WriteUInt8(7);
    EXPECT_EQ(S.GetBytes(), (TBytes{1, 2, 3}));
    EXPECT_EQ(S.Status, stReadError);
}

TEST(StreamTest, ErrorKeepsTheFirstCode) {
    TMemoryStream S;
    S.Error(stWriteError, 5);
    // Neither the code nor the info of a later error replaces the first, so the original cause
    // stays readable.
    S.Error(stReadError, 6);
    EXPECT_EQ(S.Status, stWriteError);
    EXPECT_EQ(S.ErrorInfo, 5);
}

TEST(StreamTest, ReadStrOnATruncatedStreamGivesNull) {
    struct TCase {
        const char* Name;
        // These fail at different points: no length byte at all, then a length of 5 with two
        // characters, then a length of 1 with none. None of them gives a partial string.
        TBytes Bytes;
    } Cases[] = {{"empty", {}}, {"length beyond the end", {5, 'A', 'B'}}, {"no characters", {1}}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TMemoryStream S(Case.Bytes);
        EXPECT_EQ(S.ReadStr(), nullptr);
        EXPECT_EQ(S.Status, stReadError);
    }
}

TEST(StreamTest, SeekPastTheEndIsAnError) {
    TMemoryStream S(TBytes{1, 2});
    // Position 2 is the end of two bytes and still valid, since writing goes on from there. The
    // failed seek to 3 leaves it unchanged.
    S.Seek(2);
    EXPECT_EQ(S.Status, stOk);
    S.Seek(3);
    EXPECT_EQ(S.Status, stError);
    EXPECT_EQ(S.GetPos(), 2u);
}

TEST(FileStreamTest, WritesAndReadsAFile) {
    std::string Path = testing::TempDir() + "file_stream_test.bin";
    {
        TFileStream Out(Path, fmCreate);
        PString P = NewStr("hello");
        Out.WriteStr(P);
        DisposeStr(P);
        Out.WriteInt32(-7);
        // Flushed before the status is checked, because a write may sit in the buffer and fail
        // only when it reaches the file. The block then closes the file before it is opened for
        // reading.
        Out.Flush();
        EXPECT_EQ(Out.Status, stOk);
    }
    TFileStream In(Path, fmOpenRead);
    PString P = In.ReadStr();
    EXPECT_EQ(StrView(P), "hello");
    DisposeStr(P);
    EXPECT_EQ(In.ReadInt32(), -7);
    EXPECT_EQ(In.Status, stOk);
    // Everything written has been read, so one more byte gives 0 and turns the status from stOk to
    // stReadError.
    EXPECT_EQ(In.ReadUInt8(), 0);
    EXPECT_EQ(In.Status, stReadError);
    std::remove(Path.c_str());
}

TEST(FileStreamTest, FailuresSetTheStatus) {
    TFileStream Missing(testing::TempDir() + "no/such/dir/file", fmOpenRead);
    EXPECT_EQ(Missing.Status, stInitError);
    EXPECT_NE(Missing.ErrorInfo, 0);
    EXPECT_EQ(Missing.ReadInt32(), 0);

    // On Linux this device opens normally and refuses every write for lack of space, so the stream
    // starts out stOk and fails only once data leaves the buffer.
    TFileStream Full("/dev/full", fmCreate);
    ASSERT_EQ(Full.Status, stOk);
    const TBytes Block(1 << 16, 0x41);  // more than the buffer, so the write reaches the device
    Full.Write(Block.data(), Block.size());
    Full.Flush();
    EXPECT_EQ(Full.Status, stWriteError);
}

}  // namespace
}  // namespace tui
