// TDemoApp: menu, status line, gadgets and the dispatch of the test commands.
#include "app/demo_app.h"

#include <picklist/framework/menus/menu_view.h>
#include <picklist/framework/menus/status_line.h>

#include "app/demo_dialogs.h"

namespace tui {

TDemoApp::TDemoApp(const TApplicationOptions& AOptions, bool AFilter)
    : TApplication(AOptions), Filter(AFilter) {
    // Called from this constructor's body, where virtual calls already reach TDemoApp's own
    // InitMenuBar and InitStatusLine; from a base constructor they would not.
    InitViews();
    TRect R = GetExtent();
    // B is exclusive: on a screen 80 columns wide the clock gets columns 71 to 79.
    R.A.X = R.B.X - 9;
    R.B.Y = R.A.Y + 1;
    Clock = new TClockIndicator(R);
    // Left and right edges move together, so the clock keeps its width and stays at the right end
    // when the screen is resized.
    Clock->GrowMode = gfGrowLoX | gfGrowHiX;
    Insert(Clock);
    R = GetExtent();
    R.A.X = R.B.X - 9;
    R.A.Y = R.B.Y - 1;
    Heap = new THeapIndicator(R);
    Heap->GrowMode = gfGrowAll;
    Insert(Heap);
}

void TDemoApp::HandleEvent(TEvent& Event) {
    // The base class goes first, so an event it has cleared no longer starts a test below.
    TApplication::HandleEvent(Event);
    if (Event.What == evCommand) {
        switch (Event.Command) {
            case cmTest1:
                Test1();
                break;
            case cmTest2:
                // Both forms share cmTest2, so the menu and F4 need not know about the filter.
                if (Filter) {
                    FilteredTest2();
                } else {
                    Test2();
                }
                break;
            default:
                break;
        }
    }
    ClearEvent(Event);
}

void TDemoApp::Idle() {
    TApplication::Idle();
    // Both gadgets are null until the constructor's end, so Idle must not run before then.
    Clock->Update();
    Heap->Update();
}

void TDemoApp::InitMenuBar() {
    TRect R = GetExtent();
    R.B.Y = R.A.Y + 1;
    // clang-format off
    MenuBar = new TMenuBar(R, NewMenu(
        NewSubMenu("~T~ests", hcNoContext, NewMenu(
            NewItem("~T~est1", "F3", kbF3, cmTest1, hcNoContext,
            NewItem("~T~est2", "F4", kbF4, cmTest2, hcNoContext,
            NewLine(
            NewItem("E~x~it", "Alt-X", kbAltX, cmQuit, hcNoContext))))))));
    // clang-format on
}

void TDemoApp::InitStatusLine() {
    TRect R = GetExtent();
    R.A.Y = R.B.Y - 1;
    // clang-format off
    StatusLine = new TStatusLine(R,
        NewStatusDef(0, 0xFFFF,
            NewStatusKey("", kbF10, cmMenu,
            NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit))));
    // clang-format on
}

}  // namespace tui
