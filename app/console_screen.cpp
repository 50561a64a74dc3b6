// The console's lines painted on the running application's screen.
#include "app/console_screen.h"

#include <picklist/framework/program/program.h>
#include <picklist/platform/terminal/internal/terminal_driver.h>

namespace tui {

TCellGrid TApplicationConsoleScreen::Cells() {
    if (!Application) return {};
    // Read from the application on each call, so the grid follows a change of size or of
    // application.
    TScreenBuffer& Screen = Application->Screen;
    return {Screen.Cells, Screen.Cols, Screen.Rows};
}

void TApplicationConsoleScreen::Show() {
    if (Application) Application->Flush();
}

void AttachConsoleToApplication() {
    // Static, because the console goes on using its address after this function returns.
    static TApplicationConsoleScreen Screen;
    Console().SetScreen(&Screen);
    SetAfterRestoreHook(FinishConsole);
}

}  // namespace tui
