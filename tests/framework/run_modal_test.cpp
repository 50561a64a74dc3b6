// RunModal: one modal view on a program that was only constructed, on a program without a
// desktop, a view that is not valid, and no program at all.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/run_modal.h>
#include <picklist/testkit/test_app.h>

#include "tests/framework/dialog_test_support.h"

namespace tui {
namespace {

// A program without a desktop.
class TBareApp : public test::TIdleApp {
public:
    using TIdleApp::TIdleApp;
    void InitDesktop() override {}
};

// A 20 x 6 dialog "Hello" at (1, 1) of its owner with a default OK button.
std::unique_ptr<TDialog> HelloDialog() {
    auto D = std::make_unique<TDialog>(TRect(1, 1, 21, 7), "Hello");
    D->Insert(std::make_unique<TButton>(TRect(2, 3, 12, 5), "O~K~", cmOK, bfDefault));
    return D;
}

// At the first idle pass the screen shows the dialog, and the desktop's background below it
// when the program has a desktop; then Enter presses OK. The dialog stays the caller's.
template <class TApp>
void ExpectRunOn(int DialogTop, bool WithDesktop) {
    test::TTestScreen S(40, 12);
    TApp App(S.AppOptions());
    auto D = HelloDialog();
    PGroup Host = nullptr;
    std::string Title, Below;
    App.OnIdle = [&] {
        if (Host) return;
        App.Flush();
        Host = D->Owner;
        Title = S.Driver.RowText(DialogTop);
        Below = S.Driver.RowText(10);
        S.Driver.PushKey(kbEnter);
    };
    EXPECT_EQ(RunModal(*D), cmOK);
    EXPECT_EQ(Host, WithDesktop ? PGroup(Desktop) : PGroup(&App));
    EXPECT_EQ(D->Owner, nullptr);
    EXPECT_NE(Title.find("Hello"), std::string::npos) << Title;
    std::string Background;
    for (int I = 0; I < 40; ++I) Background += WithDesktop ? "░" : " ";
    EXPECT_EQ(Below, Background);
}

TEST(RunModal, RunsOnTheDesktopOfAProgramThatWasOnlyConstructed) {
    ExpectRunOn<test::TIdleApp>(2, true);
}

TEST(RunModal, RunsOnTheProgramItselfWhenItHasNoDesktop) {
    ExpectRunOn<TBareApp>(1, false);
}

// Never valid.
class TVetoDialog : public TDialog {
public:
    using TDialog::TDialog;
    bool Valid(uint16_t /*Command*/) override { return false; }
};

TEST(RunModal, AViewThatIsNotValidDoesNotRun) {
    test::TTestScreen S;
    test::TIdleApp App(S.AppOptions());
    TVetoDialog Veto(TRect(0, 0, 10, 5), "Veto");
    S.Driver.PushKey(kbEnter);
    EXPECT_EQ(RunModal(Veto), cmCancel);
    EXPECT_EQ(S.Driver.PendingInput(), 1u) << "no input was read";
    EXPECT_EQ(Veto.Owner, nullptr);
}

TEST(RunModal, WithoutAProgramThrows) {
    auto D = HelloDialog();
    EXPECT_THROW(RunModal(*D), std::logic_error);
}

}  // namespace
}  // namespace tui
