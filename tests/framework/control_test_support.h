// Helpers for control tests: a spy on broadcasts, a view with a data record, an application
// that holds the mouse, and a guard of the command set.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include <picklist/framework/events/event.h>
#include <picklist/framework/program/program.h>
#include <picklist/framework/views/view.h>
#include <picklist/platform/terminal/headless_driver.h>

namespace tui::test {

// An invisible view that records the broadcasts its owner hands around.
class TBroadcastSpy : public TView {
public:
    TBroadcastSpy() : TView(TRect(0, 0, 0, 0)) { EventMask = evBroadcast; }

    void HandleEvent(TEvent& Event) override {
        if (Event.What == evBroadcast) Seen.push_back({Event.Command, Event.InfoPtr});
    }

    int Count(uint16_t Command, void* InfoPtr) const {
        int N = 0;
        for (const TSeen& S : Seen) N += S.Command == Command && S.InfoPtr == InfoPtr;
        return N;
    }

    struct TSeen {
        uint16_t Command;
        void* InfoPtr;
    };
    std::vector<TSeen> Seen;
};

// A view whose record is a 4-byte counter: SetData takes it and writes it back increased, so
// a test sees whether the view got the caller's record by reference.
class TCounterView : public TView {
public:
    TCounterView() : TView(TRect(0, 0, 1, 1)) {}
    size_t DataSize() override { return sizeof(Value); }
    void GetData(void* Rec) override { std::memcpy(Rec, &Value, sizeof(Value)); }
    void SetData(void* Rec) override {
        std::memcpy(&Value, Rec, sizeof(Value));
        int32_t Next = Value + 1;
        std::memcpy(Rec, &Next, sizeof(Next));
    }
    int32_t Value = 0;
};

// An application that can keep the left button down: Hold presses at From, moves to To and
// releases there once the virtual clock has run Ms further, so a tracking loop in between
// gets its auto-repeat events.
class THoldApp : public TApplication {
public:
    using TApplication::TApplication;
    void Idle() override {
        TApplication::Idle();
        if (Holding && Driver().NowMs() >= ReleaseAt) {
            Holding = false;
            Driver().PushMouse(TMouseRecord::Release, Where.X, Where.Y);
        }
    }

    void Hold(TPoint From, TPoint To, uint64_t Ms) {
        Driver().PushMouse(TMouseRecord::Press, From.X, From.Y);
        if (To != From) Driver().PushMouse(TMouseRecord::Move, To.X, To.Y);
        Where = To;
        ReleaseAt = Driver().NowMs() + Ms;
        Holding = true;
    }

private:
    THeadlessDriver& Driver() const { return static_cast<THeadlessDriver&>(ScreenDriver()); }

    bool Holding = false;
    uint64_t ReleaseAt = 0;
    TPoint Where;
};

// Restores the command set that a test changes.
class TCommandsGuard {
public:
    // The restore is no news for the program of a later test: the change is not left pending.
    ~TCommandsGuard() {
        TView::SetCommands(Saved);
        TView::TakeCommandSetChanged();
    }

private:
    TCommandSet Saved = TView::GetCommands();
};

// The auto-repeat events that holding a button for Ms brings.
constexpr int AutoRepeats(uint64_t Ms) {
    return Ms < RepeatDelayMs ? 0 : int((Ms - RepeatDelayMs) / RepeatIntervalMs) + 1;
}

}  // namespace tui::test
