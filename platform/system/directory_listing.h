// The listing of the current directory's ordinary files: names read in batches, their
// metadata got on a pool of threads, the batches handed on in directory order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// One ordinary file of a directory listing, as the disk services describe it.
struct TUI_API TFileEntry {
    std::string Name;   // the name's bytes as the file system holds them
    uint8_t Attr = 32;  // attribute bits: 1 read-only, 32 archive
    uint32_t Time = 0;  // packed time (low word) and date (high word) of the last change
    uint32_t Size = 0;  // size in bytes, 0xFFFFFFFF when larger
};

// Takes the files of a listing a batch at a time, in directory order; returning false stops
// the listing. An empty batch says that the listing is waiting for the disk.
using TFileBatchSink = std::function<bool(std::span<const TFileEntry> Batch)>;
// Works on a batch where its metadata was got (a thread of the pool, or the caller), before
// the sink takes it; it may change or empty the entries, the sink then seeing what it left.
// Batches come to it in no particular order, on several threads at once.
using TFileBatchWork = std::function<void(std::span<TFileEntry> Batch)>;

// How a listing ended. Incomplete: a read error ended it early, the files handed on being
// only those read before it.
enum class TListingStatus { Finished, Stopped, Unreadable, Incomplete };
struct TListingResult {
    TListingStatus Status = TListingStatus::Finished;  // Stopped: Take returned false
    // Unreadable: why the directory could not be opened; Incomplete: why it could not be read
    // to the end; an errno value.
    int Error = 0;
};

// The end of a listing of a directory that could be read: Stopped unless Finished.
constexpr TListingResult FinishedOrStopped(bool Finished) {
    return {Finished ? TListingStatus::Finished : TListingStatus::Stopped};
}

// How the real listing shares out its work: the caller reads the names, a batch at a time,
// and threads of a pool get each batch's metadata while it reads on; every batch is handed
// on in the order it was read. The pool starts one more thread, up to Threads, for each batch
// read while an earlier one has not been handed on yet, so a directory of one batch starts
// none; once all names are read the caller gets metadata too.
struct TUI_API TListingPlan {
    int Threads = 0;          // threads beside the caller's; 0: the caller does everything
    size_t BatchSize = 1024;  // names per batch (at least 1)
};

// The plan for this machine: a thread for each further core, at most MaxListingThreads.
TUI_API TListingPlan MachineListingPlan();
// Beyond this many threads the metadata calls on one directory gain nothing more.
constexpr int MaxListingThreads = 7;

// The real listing of the current directory under Plan, each batch through Work (when given)
// and then to Take. After a read error the batches read before it are still handed on.
TUI_API TListingResult ListDirectoryFiles(const TListingPlan& Plan, const TFileBatchSink& Take,
                                          const TFileBatchWork& Work = {});

}  // namespace tui
