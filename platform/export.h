// TUI_API marks the toolkit's exported symbols: a shared build hides every other one.
#pragma once

#include <picklist/platform/requires_cxx20.h>

// Default visibility is what every symbol has in a static build, so the mark changes nothing
// there; a shared build compiles with -fvisibility=hidden and exports only what carries it.
#define TUI_API __attribute__((visibility("default")))
