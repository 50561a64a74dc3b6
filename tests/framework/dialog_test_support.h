// Helpers for window and dialog tests: an application with an idle hook, a screen reader and a
// small sample dialog.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/input_line.h>
#include <picklist/framework/dialogs/static_text.h>
#include <picklist/testkit/test_app.h>

namespace tui::test {

// An application that counts its idle passes and runs OnIdle in each (for looking at the
// screen, or feeding input, while a tracking loop runs).
class TIdleApp : public TApplication {
public:
    using TApplication::TApplication;
    void Idle() override {
        TApplication::Idle();
        ++IdleCount;
        if (OnIdle) OnIdle();
    }

    int IdleCount = 0;
    std::function<void()> OnIdle;
};

class TDialogScreen : public TTestApp<TIdleApp> {
public:
    TDialogScreen() : TTestApp<TIdleApp>(40, 12) {}

    // The attributes of cells [X, X + N) of row Y as legend characters.
    std::string Colors(int Y, int X, int N) { return Attrs(Y).substr(size_t(X), size_t(N)); }
    // A press and release at a screen cell, with a move in between when To differs.
    void Drag(TPoint From, TPoint To) {
        Driver.PushMouse(TMouseRecord::Press, From.X, From.Y);
        if (To != From) Driver.PushMouse(TMouseRecord::Move, To.X, To.Y);
        Driver.PushMouse(TMouseRecord::Release, To.X, To.Y);
    }
};

// A 24 x 6 dialog "Test" with its top-left corner at At: a label, an input line and the
// buttons OK (default) and Cancel. Nobody owns it until it is inserted.
//   row 1:    "Name:" at x 2..8, the input line at 8..20
//   rows 3-4: OK at 2..12, Cancel at 12..22
struct TSampleDialog {
    explicit TSampleDialog(TPoint At = {2, 1})
        : Dialog(new TDialog(TRect(At.X, At.Y, At.X + 24, At.Y + 6), "Test")) {
        Dialog->Insert(Label = new TStaticText(TRect(2, 1, 8, 2), "Name:"));
        Dialog->Insert(Input = new TInputLine(TRect(8, 1, 20, 2), 20));
        Dialog->Insert(Ok = new TButton(TRect(2, 3, 12, 5), "O~K~", cmOK, bfDefault));
        Dialog->Insert(Cancel = new TButton(TRect(12, 3, 22, 5), "Cancel", cmCancel, bfNormal));
    }

    PDialog Dialog;
    PStaticText Label;
    PInputLine Input;
    PButton Ok;
    PButton Cancel;
};

}  // namespace tui::test
