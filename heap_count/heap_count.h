// The program's own count of the heap bytes it holds, kept by the counting allocation functions
// that a program gets by linking tui::heap_count.
#pragma once

#include <cstdint>

#include <picklist/platform/export.h>
#include <picklist/platform/requires_cxx20.h>

namespace tui {

// The bytes of every block allocated with new and not yet released, each as large as the C
// library made it (its rounding included). Reading it costs a few loads. Under the address
// sanitizer, whose allocator serves every block, it is that allocator's count of the bytes
// allocated and not yet freed.
TUI_API int64_t HeapBytesHeld();

}  // namespace tui
