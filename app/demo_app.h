// TDemoApp: the application with the Tests menu, the status line and the two gadgets.
#pragma once

#include <cstdint>

#include <picklist/framework/program/program.h>
#include <picklist/gadgets/clock_indicator.h>
#include <picklist/gadgets/heap_indicator.h>

namespace tui {

enum : uint16_t {
    cmTest1 = 100,
    cmTest2 = 101,
};

class TDemoApp : public TApplication {
public:
    // Builds the desktop, status line and menu bar, then the clock at the right end of the
    // top row and the heap indicator at the right end of the bottom row (9 columns each).
    // AFilter: Test2 has a filter line.
    explicit TDemoApp(const TApplicationOptions& AOptions = {}, bool AFilter = false);

    // Runs Test1 / Test2 for cmTest1 / cmTest2; clears every event it receives.
    void HandleEvent(TEvent& Event) override;
    // The program's idle work, then the two gadgets' Update.
    void Idle() override;
    void InitMenuBar() override;
    void InitStatusLine() override;

    PClockIndicator Clock = nullptr;
    PHeapIndicator Heap = nullptr;
    bool Filter;
};

}  // namespace tui
