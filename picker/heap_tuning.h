// Tuning of the C library's heap for a million small items made on several threads at once.
#pragma once

namespace tui::picker {

// Makes each heap grow in large steps: threads that allocate at once otherwise queue on the
// lock of the address space at every small step.
void GrowHeapInLargeSteps();

// Gives the pages of freed memory back to the system, also those inside the heaps.
void ReleaseFreedPages();

}  // namespace tui::picker
