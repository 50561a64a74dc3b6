// Tuning of the C library's heap for a million small items made on several threads at once.
#pragma once

namespace tui::picker {

// Makes each heap grow in large steps, and keeps the blocks of input (up to 32 MB) in the heap
// rather than in mappings of their own: threads that allocate at once otherwise queue on the
// lock of the address space at every small step, and every block freed would be unmapped on
// all of them.
void GrowHeapInLargeSteps();

// Gives the pages of freed memory back to the system, also those inside the heaps.
void ReleaseFreedPages();

}  // namespace tui::picker
