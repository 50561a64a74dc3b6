// RunModal: one call that runs one modal view of the program, with no Run and no subclass.
#pragma once

#include <cstdint>

#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// Runs View modally on the program's desktop (on the program itself when it has none) and
// returns the command that ended it. The program's views are made (InitViews) first, so a
// program that was only constructed shows its desktop around the view. View stays the caller's,
// whether it had an owner or not. A view that is not valid (Valid(cmValid) false) does not run:
// cmCancel. Throws std::logic_error when no program exists.
TUI_API uint16_t RunModal(TView& View);

}  // namespace tui
