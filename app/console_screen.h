// The console's lines painted on the running application's screen.
#pragma once

#include <picklist/platform/system/internal/console_output.h>

namespace tui {

// Paints on Application->Screen and shows it with Application->Flush(); no screen while
// there is no application.
class TApplicationConsoleScreen : public TConsoleScreen {
public:
    TCellGrid Cells() override;
    void Show() override;
};

// Has Console() paint on the application's screen from now on, and write its kept lines after
// the terminal's restore on a signal or a fatal error (it matters only when standard output is
// the terminal the program runs on).
void AttachConsoleToApplication();

}  // namespace tui
