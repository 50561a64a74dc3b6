// Byte streams: TStream with its error status and string format, memory and file streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <picklist/framework/objects/strings.h>
#include <picklist/platform/export.h>

namespace tui {

// Stream status codes; Status keeps the first error.
enum : int {
    stOk = 0,
    stError = -1,
    stInitError = -2,
    stReadError = -3,
    stWriteError = -4,
};

class TStream;
using PStream = TStream*;

// Once Status is not stOk the stream is dead: every Read sets stReadError (kept only if it
// is the first error) and fills its buffer with zeros, every Write is dropped. A read that
// the stream cannot satisfy in full reads nothing and does the same.
class TUI_API TStream {
public:
    virtual ~TStream() = default;

    // Records Code and Info when Status is still stOk; later errors are ignored.
    virtual void Error(int Code, int Info);
    virtual void Read(void* Buf, size_t Count) = 0;
    virtual void Write(const void* Buf, size_t Count) = 0;

    // A length byte and that many characters. Null for length 0, and null when the
    // characters cannot all be read.
    PString ReadStr();
    // Null writes the single byte 0.
    void WriteStr(const char* P);

    uint8_t ReadUInt8();
    uint16_t ReadUInt16();  // little-endian
    int32_t ReadInt32();    // little-endian
    void WriteUInt8(uint8_t Value);
    void WriteUInt16(uint16_t Value);
    void WriteInt32(int32_t Value);

    int Status = stOk;
    int ErrorInfo = 0;

protected:
    // Sets stReadError and zero-fills Buf: the outcome of every read that fails.
    void ReadFailed(void* Buf, size_t Count);
};

// A growable byte buffer with one position for reading and writing.
class TUI_API TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    // Starts at position 0 over a copy of ABytes.
    explicit TMemoryStream(std::vector<uint8_t> ABytes);

    void Read(void* Buf, size_t Count) override;
    // Overwrites from the position on and extends the buffer past its end.
    void Write(const void* Buf, size_t Count) override;

    // A position past the end is stError and leaves the position where it was.
    void Seek(size_t Pos);
    size_t GetPos() const { return Position; }
    size_t GetSize() const { return Bytes.size(); }
    const std::vector<uint8_t>& GetBytes() const { return Bytes; }

private:
    std::vector<uint8_t> Bytes;
    size_t Position = 0;
};

enum TFileMode : int {
    fmOpenRead,  // an existing file, read from its start
    fmCreate,    // a new or truncated file, written from its start
};

// A file opened for reading or writing; failing to open it sets stInitError. Closes the file
// on destruction.
class TUI_API TFileStream : public TStream {
public:
    TFileStream(const std::string& APath, TFileMode AMode);

    void Read(void* Buf, size_t Count) override;
    void Write(const void* Buf, size_t Count) override;

    // Hands buffered bytes to the system; a failure sets stWriteError.
    void Flush();

private:
    struct TCloser {
        void operator()(std::FILE* F) const { std::fclose(F); }
    };
    std::unique_ptr<std::FILE, TCloser> File;
};

}  // namespace tui
