// Operating-system services behind one replaceable interface: time of day, free heap,
// the current directory's files and the drive query.
#pragma once

#include <cstdint>
#include <vector>

#include <picklist/platform/export.h>
#include <picklist/platform/system/directory_listing.h>

namespace tui {

struct TUI_API TTimeOfDay {
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Hundredths = 0;
};

// The largest heap allowance: the highest figure that nine digits show.
constexpr int64_t MaxHeapAllowance = 999'999'999;

class TUI_API TOsServices {
public:
    virtual ~TOsServices() = default;
    virtual TTimeOfDay TimeOfDay();
    // The heap allowance less the bytes that the program holds: the count of tui::heap_count
    // (HeapBytesHeld) when the program links it, else its anonymous resident memory
    // (AnonymousResidentBytes). The allowance is the data-size limit or the physical memory,
    // whichever is smaller, at most MaxHeapAllowance. Reading it costs a few loads with the
    // count, one small read of /proc without it.
    virtual int64_t FreeHeap();
    // Hands the ordinary, non-hidden files of the current directory (links count as their
    // target) to Take in directory order, each batch first through Work (when given): the
    // real listing with MachineListingPlan(), Work on its threads.
    virtual TListingResult ListFiles(const TFileBatchSink& Take, const TFileBatchWork& Work);
    TListingResult ListFiles(const TFileBatchSink& Take) { return ListFiles(Take, {}); }
    // The same files all at once; none when the directory cannot be read.
    std::vector<TFileEntry> ListDirectory();
    // Hands a copy of Batch through Work (when given) to Take; for services of other listings.
    static bool HandOn(std::span<const TFileEntry> Batch, const TFileBatchSink& Take,
                       const TFileBatchWork& Work);
    // Drive C is the root file system; each further letter one more mounted block device.
    virtual bool DriveValid(char Letter);
};

// The program's resident memory that no file backs (its heap, stacks and other anonymous
// mappings, in the pages that it has touched), from /proc/self/statm; 0 when that is unreadable.
TUI_API int64_t AnonymousResidentBytes();

// The file systems on block devices in a mount table (the format of /proc/self/mounts), each
// device counted once, the root file system's device not at all; 0 when the table is unreadable.
TUI_API int ExtraBlockDeviceFileSystems(const char* MountTable);

// The services in force: the real ones unless a TScopedOsServices has installed others.
TUI_API TOsServices& Os();

// Installs Fake for its lifetime and puts the previous services back afterwards.
class TUI_API TScopedOsServices {
public:
    explicit TScopedOsServices(TOsServices& Fake);
    ~TScopedOsServices();
    TScopedOsServices(const TScopedOsServices&) = delete;
    TScopedOsServices& operator=(const TScopedOsServices&) = delete;

private:
    TOsServices* Previous;
};

}  // namespace tui
