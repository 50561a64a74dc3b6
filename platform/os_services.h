// Operating-system services behind one replaceable interface: time of day, free heap,
// the current directory's files and the drive query.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/requires_cxx20.h"

namespace tui {

struct TTimeOfDay {
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Hundredths = 0;
};

// One ordinary file of a directory listing, as the disk services describe it.
struct TFileEntry {
    std::string Name;   // the name's bytes as the file system holds them
    uint8_t Attr = 32;  // attribute bits: 1 read-only, 32 archive
    uint32_t Time = 0;  // packed time (low word) and date (high word) of the last change
    uint32_t Size = 0;  // size in bytes, 0xFFFFFFFF when larger
};

class TOsServices {
public:
    virtual ~TOsServices() = default;
    virtual TTimeOfDay TimeOfDay();
    // The allocator's count of free bytes it holds.
    virtual int64_t FreeHeap();
    // The ordinary, non-hidden files of the current directory (links count as their target).
    virtual std::vector<TFileEntry> ListDirectory();
    // Drive C is the root file system; each further letter one more mounted block device.
    virtual bool DriveValid(char Letter);
};

// The file systems on block devices in a mount table (the format of /proc/self/mounts), each
// device counted once, the root file system's device not at all; 0 when the table is unreadable.
int ExtraBlockDeviceFileSystems(const char* MountTable);

// The services in force: the real ones unless a TScopedOsServices has installed others.
TOsServices& Os();

// Installs Fake for its lifetime and puts the previous services back afterwards.
class TScopedOsServices {
public:
    explicit TScopedOsServices(TOsServices& Fake);
    ~TScopedOsServices();
    TScopedOsServices(const TScopedOsServices&) = delete;
    TScopedOsServices& operator=(const TScopedOsServices&) = delete;

private:
    TOsServices* Previous;
};

}  // namespace tui
