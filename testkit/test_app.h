// The test kit: a headless screen, and an application fixture on it.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>
#include <picklist/platform/export.h>
#include <picklist/platform/terminal/headless_driver.h>
#include <picklist/platform/terminal/key_codes.h>

namespace tui::test {

// A headless driver that, once its scripted input is used up, hands out a fallback key
// (so that a modal loop under test always ends) and ends a test that would hang with
// std::runtime_error.
class TUI_API TTestDriver : public THeadlessDriver {
public:
    using THeadlessDriver::THeadlessDriver;
    bool Poll(TInputRecord& Out, int TimeoutMs) override;

    uint16_t FallbackKey = 0;  // 0: none

private:
    long EmptyPolls = 0;
    bool FallbackDue = false;
};

// A TTestDriver for an application to run on.
class TUI_API TTestScreen {
public:
    explicit TTestScreen(int Cols = 80, int Rows = 25);
    TTestScreen(const TTestScreen&) = delete;
    TTestScreen& operator=(const TTestScreen&) = delete;

    // The options of an application on this screen.
    TApplicationOptions AppOptions() { return {.Driver = &Driver}; }

    TTestDriver Driver;
};

// The key code of a typed printable ASCII character.
inline uint16_t CharKey(char Ch) {
    return uint16_t(ScanCodeOf(uint8_t(Ch)) << 8 | uint8_t(Ch));
}

// The key event of typing one character given as UTF-8, with its text and its classic code
// (0 for a character outside code page 437), as the input decoder makes it.
TUI_API TEvent CharEvent(std::string_view Utf8Char);

// An application of type TBase that runs OnIdle once, at its first idle pass (when the queued
// input is used up), for looking at the screen or feeding input while a loop runs.
template <class TBase>
class TProbeApp : public TBase {
public:
    using TBase::TBase;

    void Idle() override {
        TBase::Idle();
        if (auto Hook = std::exchange(OnIdle, nullptr)) Hook();
    }
    std::function<void()> OnIdle;
};

// Legend characters for the attributes that tests look at.
TUI_API const std::map<uint8_t, char>& DefaultLegend();

// An application of type TApp on a headless screen, its views built and drawn.
template <class TApp = TApplication>
class TTestApp : public TTestScreen {
public:
    // TApp is built from the options of this screen (a TApplication that declares
    // constructors of its own takes them with "using TApplication::TApplication").
    explicit TTestApp(int Cols = 80, int Rows = 25) : TTestScreen(Cols, Rows) {
        App = std::make_unique<TApp>(AppOptions());
        App->InitViews();
        App->DrawView();
    }

    // A screen row as UTF-8, after flushing what was drawn.
    std::string Row(int Y) {
        App->Flush();
        return Driver.RowText(Y);
    }
    // Cells [X, X + N) of screen row Y as UTF-8 (the right half of a wide character adds
    // nothing), after flushing what was drawn.
    std::string Text(int Y, int X, int N) {
        App->Flush();
        std::string Out;
        for (int I = X; I < std::min(X + N, Driver.Columns()); ++I) Out += Driver.At(I, Y).Text();
        return Out;
    }
    // A screen row's attributes as legend characters ('?' for others).
    std::string Attrs(int Y, const std::map<uint8_t, char>& Legend = DefaultLegend()) {
        App->Flush();
        return Driver.RowAttrs(Y, Legend);
    }
    void Key(uint16_t KeyCode, uint8_t Shift = 0) { Driver.PushKey(KeyCode, Shift); }
    // Queues the keys of typing Bytes (UTF-8 text, or any terminal input) on a terminal.
    void Type(std::string_view Bytes) { Driver.PushTyped(Bytes); }
    void Click(int X, int Y, uint8_t Button = mbLeftButton) {
        Driver.PushMouse(TMouseRecord::Press, X, Y, Button);
        Driver.PushMouse(TMouseRecord::Release, X, Y, Button);
    }
    // Handles every queued input event (and the events they put back).
    void Pump() {
        for (int Guard = 0; Guard < 100000; ++Guard) {
            TEvent E;
            App->GetEvent(E);
            if (E.What == evNothing && Driver.PendingInput() == 0 && !App->EventPending()) return;
            App->HandleEvent(E);
        }
    }
    // Runs P modally on the desktop; once the queued input is used up, Fallback is pressed.
    uint16_t Exec(PView P, uint16_t Fallback = kbEsc) {
        Driver.FallbackKey = Fallback;
        uint16_t Result = Desktop->ExecView(P);
        Driver.FallbackKey = 0;
        return Result;
    }

    std::unique_ptr<TApp> App;
};

}  // namespace tui::test
