// Byte streams: TStream with its error status and string format, memory and file streams.
#include <cerrno>
#include <cstring>
#include <utility>

#include <picklist/framework/objects/stream.h>

namespace tui {

// Moves bytes to and from memory or a file behind one error status that keeps its first error. The
// string and integer helpers go through the virtual Read and Write, so both kinds of stream share
// one format. Failed reads yield zeros, so a caller can do a run of reads and test Status once at
// the end.
void TStream::Error(int Code, int Info) {
    if (Status != stOk) return;
    Status = Code;
    ErrorInfo = Info;
}

void TStream::ReadFailed(void* Buf, size_t Count) {
    Error(stReadError, 0);
    if (Count > 0) std::memset(Buf, 0, Count);
}

PString TStream::ReadStr() {
    uint8_t Length = ReadUInt8();
    if (Length == 0) return nullptr;
    // The block holds the length byte and the text, so length 5 allocates 6 bytes. When the text
    // cannot be read, it is released before null is returned.
    PString P = new char[1 + Length];
    P[0] = static_cast<char>(Length);
    Read(P + 1, Length);
    if (Status == stOk) return P;
    DisposeStr(P);
    return nullptr;
}

void TStream::WriteStr(const char* P) {
    uint8_t Length = StrLen(P);
    WriteUInt8(Length);
    if (Length > 0) Write(P + 1, Length);
}

uint8_t TStream::ReadUInt8() {
    uint8_t Value;
    Read(&Value, 1);
    return Value;
}

uint16_t TStream::ReadUInt16() {
    uint8_t B[2];
    Read(B, sizeof(B));
    return static_cast<uint16_t>(B[0] | B[1] << 8);
}

int32_t TStream::ReadInt32() {
    uint8_t B[4];
    Read(B, sizeof(B));
    // Bytes are widened to unsigned first, since a top byte of 0x80 or more shifted by 24 would
    // not fit an int. FE FF FF FF gives -2.
    return static_cast<int32_t>(uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 |
                                uint32_t(B[3]) << 24);
}

void TStream::WriteUInt8(uint8_t Value) {
    Write(&Value, 1);
}

void TStream::WriteUInt16(uint16_t Value) {
    const uint8_t B[2] = {uint8_t(Value), uint8_t(Value >> 8)};
    Write(B, sizeof(B));
}

void TStream::WriteInt32(int32_t Value) {
    auto U = static_cast<uint32_t>(Value);
    const uint8_t B[4] = {uint8_t(U), uint8_t(U >> 8), uint8_t(U >> 16), uint8_t(U >> 24)};
    Write(B, sizeof(B));
}

TMemoryStream::TMemoryStream(std::vector<uint8_t> ABytes) : Bytes(std::move(ABytes)) {}

void TMemoryStream::Read(void* Buf, size_t Count) {
    // Position never exceeds the buffer size, so this subtraction cannot wrap, while Position +
    // Count could.
    if (Status != stOk || Count > Bytes.size() - Position) {
        ReadFailed(Buf, Count);
        return;
    }
    if (Count == 0) return;
    std::memcpy(Buf, Bytes.data() + Position, Count);
    Position += Count;
}

void TMemoryStream::Write(const void* Buf, size_t Count) {
    if (Status != stOk || Count == 0) return;
    // With 10 bytes, position 8 and Count 5 the buffer grows to 13.
    if (Count > Bytes.size() - Position) Bytes.resize(Position + Count);
    std::memcpy(Bytes.data() + Position, Buf, Count);
    Position += Count;
}

void TMemoryStream::Seek(size_t Pos) {
    if (Pos > Bytes.size()) {
        Error(stError, 0);
        return;
    }
    Position = Pos;
}

TFileStream::TFileStream(const std::string& APath, TFileMode AMode)
    : File(std::fopen(APath.c_str(), AMode == fmOpenRead ? "rb" : "wb")) {
    if (!File) Error(stInitError, errno);
}

void TFileStream::Read(void* Buf, size_t Count) {
    // Status is tested first because File is null after a failed open.
    if (Status != stOk || std::fread(Buf, 1, Count, File.get()) != Count) ReadFailed(Buf, Count);
}

void TFileStream::Write(const void* Buf, size_t Count) {
    if (Status != stOk) return;
    if (std::fwrite(Buf, 1, Count, File.get()) != Count) Error(stWriteError, errno);
}

void TFileStream::Flush() {
    if (Status == stOk && std::fflush(File.get()) != 0) Error(stWriteError, errno);
}

}  // namespace tui
