// Heap tuning through the GNU C library's interface; elsewhere the heap stays as it is.
#include "picker/heap_tuning.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tui::picker {

void GrowHeapInLargeSteps() {
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

void ReleaseFreedPages() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace tui::picker
