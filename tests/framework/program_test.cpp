// Program: the event source (pending event, input, idle sleep), double clicks, auto-repeat,
// ValidView, Message and the end of Run on cmQuit; an application on a driver installed before.
#include <gtest/gtest.h>

#include <vector>

#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>
#include <picklist/platform/terminal/headless_driver.h>
#include <picklist/testkit/test_app.h>

#include "tests/framework/dialog_test_support.h"

namespace tui {
namespace {

// A headless driver that records the timeout of every poll.
class TPollLog : public THeadlessDriver {
public:
    using THeadlessDriver::THeadlessDriver;
    // The timeout is logged before the real poll runs, so a poll that finds nothing counts too.
    // Tests read the log both as a number of polls and as the list of waits asked for.
    bool Poll(TInputRecord& Out, int TimeoutMs) override {
        Timeouts.push_back(TimeoutMs);
        return THeadlessDriver::Poll(Out, TimeoutMs);
    }
    std::vector<int> Timeouts;
};

// Sets up the application by hand: InitViews is called here because most tests never enter Run and
// draw events through Next instead. The destructor body deletes App while Driver is still alive,
// since members are destroyed only after it; the application keeps using the driver it was given.
struct TProgramFixture {
    TProgramFixture() {
        App = new test::TIdleApp({.Driver = &Driver});
        App->InitViews();
    }
    ~TProgramFixture() { delete App; }
    // Makes exactly one GetEvent call. With nothing to report it gives evNothing instead of
    // waiting on, which lets tests count idle passes one by one.
    TEvent Next() {
        TEvent E;
        App->GetEvent(E);
        return E;
    }

    TPollLog Driver;
    test::TIdleApp* App;
};

TEST(ProgramEvents, ThePendingEventComesFirstThenInputThenIdle) {
    TProgramFixture F;
    F.Driver.PushKey(kbF3);
    // Put in after the key was pushed, so the first event shows that the pending event wins by
    // rank and not by order of arrival.
    F.App->PutEvent(TEvent::Message(evCommand, cmOK));
    TEvent First = F.Next();
    EXPECT_EQ(First.What, evCommand);
    EXPECT_EQ(First.Command, cmOK);
    EXPECT_TRUE(F.Driver.Timeouts.empty()) << "the pending event needs no input";
    TEvent Second = F.Next();
    EXPECT_EQ(Second.What, evKeyDown);
    EXPECT_EQ(Second.KeyCode, kbF3);
    EXPECT_EQ(F.App->IdleCount, 0) << "no idle pass while input is waiting";
    // Both sources are empty by now, so this third call is the first to make an idle pass.
    EXPECT_EQ(F.Next().What, evNothing);
    EXPECT_EQ(F.App->IdleCount, 1);
}

TEST(ProgramEvents, AnIdleLoopSleepsInThePollButWakesAFewTimesASecond) {
    TProgramFixture F;
    for (int I = 0; I < 5; ++I) F.Next();
    ASSERT_EQ(F.Driver.Timeouts.size(), 10u);
    for (size_t I = 0; I < F.Driver.Timeouts.size(); I += 2) {
        EXPECT_EQ(F.Driver.Timeouts[I], 0) << "first a look whether input is waiting";
        EXPECT_GT(F.Driver.Timeouts[I + 1], 0) << "then a sleep, not a spin";
        EXPECT_LE(F.Driver.Timeouts[I + 1], IdleWakeMs);
    }
    EXPECT_EQ(F.App->IdleCount, 5);
    // The driver's clock must move during the sleeps. Half of five full waits is enough, which
    // leaves room for sleeps shorter than IdleWakeMs.
    EXPECT_GE(F.Driver.NowMs(), uint64_t(5 * IdleWakeMs) / 2);
}

TEST(ProgramMouse, TwoPressesOfOneButtonOnOneCellInTimeMakeADoubleClick) {
    struct TPress {
        // Time since the press before, not since the start of the case: in the last case the clock
        // is advanced to 0, 10, 20 and 30 ms.
        uint64_t AfterMs;
        int X;
        uint8_t Button;
        bool Double;
    };
    // The time limit is inclusive: a gap of DoubleClickMs still counts, one more millisecond does
    // not. A double click also uses up its two presses, so four quick presses give single, double,
    // single, double and not three doubles in a row.
    const struct {
        const char* Name;
        std::vector<TPress> Presses;
    } Cases[] = {
        {"in time", {{0, 5, 1, false}, {DoubleClickMs, 5, 1, true}}},
        {"too late", {{0, 5, 1, false}, {DoubleClickMs + 1, 5, 1, false}}},
        {"another cell", {{0, 5, 1, false}, {10, 6, 1, false}}},
        {"another button", {{0, 5, 1, false}, {10, 5, 2, false}}},
        {"a third press starts again",
         {{0, 5, 1, false}, {10, 5, 1, true}, {10, 5, 1, false}, {10, 5, 1, true}}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A new application for each case, so that the last press of one case cannot pair with the
        // first press of the next.
        TProgramFixture F;
        for (const TPress& P : C.Presses) {
            F.Driver.AdvanceMs(P.AfterMs);
            F.Driver.PushMouse(TMouseRecord::Press, P.X, 3, P.Button);
            // The release is queued with its press, so the button is up again before the next
            // press; the two Next calls below take them off in that order.
            F.Driver.PushMouse(TMouseRecord::Release, P.X, 3, P.Button);
            TEvent Down = F.Next();
            ASSERT_EQ(Down.What, evMouseDown);
            EXPECT_EQ(Down.Buttons, P.Button);
            EXPECT_EQ(Down.Where, (TPoint{P.X, 3}));
            EXPECT_EQ(Down.Double, P.Double);
            EXPECT_EQ(F.Next().What, evMouseUp);
        }
    }
}

TEST(ProgramMouse, AHeldButtonRepeatsAtTheRepeatRateWithoutSpinning) {
    TProgramFixture F;
    F.Driver.PushMouse(TMouseRecord::Press, 4, 2, mbLeftButton);
    ASSERT_EQ(F.Next().What, evMouseDown);
    // Repeat times are measured from here, after the press has been read, so they do not depend on
    // where the driver's clock started.
    const uint64_t Pressed = F.Driver.NowMs();
    std::vector<uint64_t> Autos;
    // Passes that bring no repeat return other events and are skipped; only evMouseAuto adds a
    // time.
    while (Autos.size() < 3) {
        TEvent E = F.Next();
        if (E.What == evMouseAuto) {
            EXPECT_EQ(E.Where, (TPoint{4, 2}));
            EXPECT_EQ(E.Buttons, mbLeftButton);
            Autos.push_back(F.Driver.NowMs() - Pressed);
        }
        // Bounds the loop. If GetEvent came back without sleeping, the driver's clock would stand
        // still, no repeat would fall due and the loop would not end; the assertion leaves the
        // test instead.
        ASSERT_LT(F.Driver.Timeouts.size(), 100u) << "the wait for a repeat must sleep";
    }
    // The first repeat waits the longer way, RepeatDelayMs, and the later ones follow at
    // RepeatIntervalMs. The times must match exactly, so a sleep that overshoots the due time
    // fails as well.
    EXPECT_EQ(Autos, (std::vector<uint64_t>{RepeatDelayMs, RepeatDelayMs + RepeatIntervalMs,
                                            RepeatDelayMs + 2 * RepeatIntervalMs}));
    F.Driver.PushMouse(TMouseRecord::Release, 4, 2, mbLeftButton);
    EXPECT_EQ(F.Next().What, evMouseUp);
    // Twenty more calls give a repeat left running after the release the chance to show up.
    for (int I = 0; I < 20; ++I) EXPECT_NE(F.Next().What, evMouseAuto);
}

// Records the mouse events that reach it.
class TMouseLog : public TView {
public:
    // The mask takes in all of evMouse, so that releases are delivered as well as presses; the
    // test below counts both.
    TMouseLog() : TView(TRect(0, 0, 10, 5)) { EventMask |= evMouse; }
    void HandleEvent(TEvent& Event) override {
        // The copy is stored first, because ClearEvent changes the event. Clearing everything ends
        // each event's way at this view.
        if (Event.What & evMouse) Seen.push_back(Event);
        ClearEvent(Event);
    }
    std::vector<TEvent> Seen;
};

TEST(ProgramMouse, ButtonsHoldEveryButtonThatIsDown) {
    test::TTestApp<> T;
    auto* Log = new TMouseLog;
    Desktop->Insert(Log);
    T.Driver.PushMouse(TMouseRecord::Press, 2, 2, mbLeftButton);
    T.Driver.PushMouse(TMouseRecord::Press, 2, 2, mbRightButton);
    T.Driver.PushMouse(TMouseRecord::Release, 2, 2, mbRightButton);
    T.Driver.PushMouse(TMouseRecord::Release, 2, 2, mbLeftButton);
    T.Pump();
    // Buttons describes the state after each event: the second press adds its button to the first,
    // the release of the right one leaves the left, and the last release leaves 0.
    const struct {
        uint16_t What;
        uint8_t Buttons;
    } Expected[] = {
        {evMouseDown, mbLeftButton},
        {evMouseDown, mbLeftButton | mbRightButton},  // not "the right button alone"
        {evMouseUp, mbLeftButton},
        {evMouseUp, 0},
    };
    // Must stop the test on a mismatch, since the loop indexes Seen by the length of Expected.
    ASSERT_EQ(Log->Seen.size(), std::size(Expected));
    for (size_t I = 0; I < std::size(Expected); ++I) {
        SCOPED_TRACE(Log->Seen[I]);
        EXPECT_EQ(Log->Seen[I].What, Expected[I].What);
        EXPECT_EQ(Log->Seen[I].Buttons, Expected[I].Buttons);
    }
}

// Valid only when told so; reports its destruction.
class TVetoView : public TView {
public:
    // Only a reference to ADestroyed is kept, so the flag has to outlive the view that writes to
    // it on destruction.
    TVetoView(bool AValid, bool& ADestroyed)
        : TView(TRect(0, 0, 1, 1)), IsValid(AValid), Destroyed(ADestroyed) {}
    ~TVetoView() override { Destroyed = true; }
    // Says no to every command but cmValid, so a view made with true passes only if ValidView asks
    // with exactly that command.
    bool Valid(uint16_t Command) override { return Command == cmValid && IsValid; }
    bool IsValid;
    bool& Destroyed;
};

TEST(ProgramValidView, KeepsAValidViewAndDestroysAnInvalidOne) {
    TProgramFixture F;
    for (bool Valid : {true, false}) {
        SCOPED_TRACE(Valid);
        bool Destroyed = false;
        auto* V = new TVetoView(Valid, Destroyed);
        EXPECT_EQ(F.App->ValidView(V), Valid ? V : nullptr);
        EXPECT_EQ(Destroyed, !Valid);
        // A valid view still belongs to the caller and is deleted here. The invalid one was
        // already destroyed inside ValidView, and deleting it again would free it twice.
        if (Valid) delete V;
    }
    EXPECT_EQ(F.App->ValidView(nullptr), nullptr);
}

// Clears the commands it is given.
class TCommandEater : public TView {
public:
    explicit TCommandEater(uint16_t ACommand) : TView(TRect(0, 0, 1, 1)), Command(ACommand) {
        EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& Event) override {
        // Keeps the event as it arrived; after ClearEvent the kind and the info pointer could no
        // longer be checked.
        Seen = Event;
        if (Event.Command == Command) ClearEvent(Event);
    }
    uint16_t Command;
    TEvent Seen;
};

TEST(ProgramMessage, GivesTheEventAtOnceAndReturnsWhoClearedIt) {
    TCommandEater Eater(cmOK);
    int Info = 0;
    // The address of Info is only passed through and compared. The result is the view that cleared
    // the event, here the receiver itself.
    EXPECT_EQ(Message(&Eater, evBroadcast, cmOK, &Info), &Eater);
    EXPECT_EQ(Eater.Seen.What, evBroadcast);
    EXPECT_EQ(Eater.Seen.InfoPtr, &Info);
    // The event did arrive, as Seen.Command shows below, but the view clears only cmOK, so there
    // is nobody to return.
    EXPECT_EQ(Message(&Eater, evCommand, cmCancel, &Info), nullptr) << "not cleared";
    EXPECT_EQ(Eater.Seen.Command, cmCancel);
    EXPECT_EQ(Message(nullptr, evCommand, cmOK, &Info), nullptr);
}

TEST(ProgramRun, QuitEndsTheLoop) {
    TProgramFixture F;
    // The key is queued although it must not be read: the pending cmQuit is served first, so
    // exactly one input is left when Run returns.
    F.Driver.PushKey(kbF3);
    F.App->PutEvent(TEvent::Message(evCommand, cmQuit));
    F.App->Run();
    EXPECT_EQ(F.App->EndState, cmQuit);
    EXPECT_EQ(F.Driver.PendingInput(), 1u) << "cmQuit came first and ended the loop";
}

// The terminal is taken over only when the options give no driver (end to end in tests/e2e);
// a driver given is the application's screen, used and left as it is.
TEST(ApplicationDriver, RunsOnTheDriverGivenAndLeavesIt) {
    // Declared outside the inner block, so the driver outlives the application and its rows can
    // still be read afterwards.
    test::TTestScreen Screen(40, 10);
    {
        TApplication App({.Driver = &Screen.Driver});
        EXPECT_EQ(&App.ScreenDriver(), &Screen.Driver);
        EXPECT_EQ(App.Size.X, 40);
        EXPECT_EQ(App.Size.Y, 10);
        App.PutEvent(TEvent::Message(evCommand, cmQuit));
        App.Run();
    }
    std::string Pattern;
    // Appended 40 times because the shade character takes several bytes in UTF-8 and cannot be
    // given to the string constructor that repeats one char.
    for (int X = 0; X < 40; ++X) Pattern += "░";
    EXPECT_EQ(Screen.Driver.RowText(1), Pattern) << "the run drew on it, and it keeps the frame";
}

}  // namespace
}  // namespace tui
