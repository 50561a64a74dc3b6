// TProgram and TApplication: the root group, its event source, idle work and screen.
#pragma once

#include <algorithm>
#include <memory>

#include <picklist/framework/program/terminal_session.h>
#include <picklist/framework/views/group.h>
#include <picklist/platform/export.h>
#include <picklist/platform/terminal/driver.h>

namespace tui {

// Longest sleep of the event loop, so that the idle work runs a few times a second.
constexpr int IdleWakeMs = 100;

class TDeskTop;
class TMenuBar;
class TStatusLine;
using PDeskTop = TDeskTop*;
using PMenuBar = TMenuBar*;
using PStatusLine = TStatusLine*;

// Application palette entries (indices from 1).
//   1 desktop; 2-7 menu bar, menu boxes and status line (normal, disabled, shortcut,
//   selected, selected disabled, selected shortcut); 8-15 blue window; 16-23 cyan window;
//   24-31 gray window; 32-64 dialog (see TDialog).
class TUI_API TProgram : public TGroup {
public:
    // Draws on and reads from ADriver, which it does not own and which outlives it. The
    // desktop, status line and menu bar come from InitViews, which a derived constructor calls
    // first (C++ does not dispatch to the derived Init* from here); Run calls it when nobody
    // did.
    explicit TProgram(TDriver& ADriver);
    ~TProgram() override;

    TPalette GetPalette() const override;
    void HandleEvent(TEvent& Event) override;
    // The desktop keeps the margins that InitViews found around it, shrunk to nothing on a
    // screen too small for them, and whole again when the screen grows.
    void ChangeBounds(const TRect& Bounds) override;
    // Hands out the pending event, else input; calls Idle whenever no input is waiting.
    // Keys and clicks on the status line go to the status line first.
    void GetEvent(TEvent& Event) override;
    void PutEvent(const TEvent& Event) override;
    // An event put back with PutEvent waits to be handed out by GetEvent.
    bool EventPending() const { return Pending.What != evNothing; }

    virtual void Idle();
    virtual void InitDesktop();
    virtual void InitStatusLine();
    virtual void InitMenuBar();

    // Calls InitDesktop, InitStatusLine and InitMenuBar in this order and inserts the
    // desktop, the status line and the menu bar.
    void InitViews();
    // Runs the event loop until cmQuit.
    virtual void Run();
    // P when it is valid; otherwise destroys it and returns null.
    PView ValidView(PView P);
    // Sends the changed screen cells and the cursor to the driver.
    void Flush();
    // Follows a new screen size: the root and its views change bounds and redraw.
    void SetScreenSize(int Cols, int Rows);
    // The next wait for input lasts at most Ms, for work that looks for results between
    // events (input still being read, say); the waits after it are as long as before.
    void WakeWithin(int Ms) { WakeMs = std::min(WakeMs, Ms); }

    // The driver the program was given.
    TDriver& ScreenDriver() const { return Driver; }

    TScreenBuffer Screen;

private:
    bool ReadInput(TEvent& Event, int TimeoutMs);
    bool TranslateInput(const TInputRecord& In, TEvent& Event);
    int PollTimeout() const;

    TDriver& Driver;
    TEvent Pending;
    bool ViewsInitialised = false;
    TRect DesktopMargins;  // A: left and top margin of the desktop; B: right and bottom
    // Mouse state for double clicks and auto-repeat.
    uint8_t MouseButtons = 0;
    TPoint MouseWhere;
    uint8_t LastPressButton = 0;
    TPoint LastPressWhere;
    uint64_t LastPressTime = 0;
    bool LastPressDouble = false;
    uint64_t NextAutoTime = 0;
    int WakeMs = IdleWakeMs;  // the longest next wait, set by WakeWithin
};
using PProgram = TProgram*;

// The program on the terminal: construct it, Run it, destroy it. Unless the options give a
// driver, the terminal is taken over before the program is built and restored once it is gone
// (see TTerminalSession); without a usable terminal the constructor throws
// std::runtime_error with the reason.
class TUI_API TApplication : private TTerminalSession, public TProgram {
public:
    explicit TApplication(const TApplicationOptions& AOptions = {});
    ~TApplication() override;
};
using PApplication = TApplication*;

// The framework's globals, set while the program exists.
extern TUI_API PProgram Application;
extern TUI_API PDeskTop Desktop;
extern TUI_API PMenuBar MenuBar;
extern TUI_API PStatusLine StatusLine;

// Timing of the mouse, in milliseconds.
constexpr uint64_t DoubleClickMs = 400;
constexpr uint64_t RepeatDelayMs = 400;
constexpr uint64_t RepeatIntervalMs = 60;

}  // namespace tui
