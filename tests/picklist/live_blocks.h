// Heap accounting for the picklist tests: global operator new and delete are replaced.
#pragma once

#include <vector>

namespace tui {

// Blocks allocated by operator new and not yet deleted, for the whole program.
long LiveBlocks();

// While one exists, records the blocks given to operator delete, in order (the first 256).
class TDeleteLog {
public:
    TDeleteLog();
    ~TDeleteLog();
    TDeleteLog(const TDeleteLog&) = delete;
    TDeleteLog& operator=(const TDeleteLog&) = delete;

    std::vector<const void*> Deleted() const;
};

}  // namespace tui
