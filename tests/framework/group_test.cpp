// Groups: the three routing phases, focus order, modal execution and data records.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <picklist/framework/views/group.h>
#include <picklist/testkit/test_app.h>

#include "tests/framework/control_test_support.h"
#include "tests/framework/dialog_test_support.h"

namespace tui {
namespace {

using test::TCounterView;
using test::TTestApp;

// Records the phase in which it saw each event, and clears the events it is told to.
class TProbe : public TView {
public:
    // Every probe is the same single cell at (0, 0), so probes in one group overlap and a mouse
    // event there could hit any of them. AOptions is added to the options TView sets itself.
    TProbe(std::string AName, std::vector<std::string>& ALog, uint16_t AOptions = 0)
        : TView(TRect(0, 0, 1, 1)), Name(std::move(AName)), Log(ALog) {
        Options |= AOptions;
    }
    void HandleEvent(TEvent& Event) override {
        static const char* Phases[] = {"focused", "pre", "post"};
        // The owner's Phase is the index: 0 focused, 1 pre-process, 2 post-process. A probe
        // therefore has to be inserted before it gets an event. Events sent outside the pre and
        // post phases, such as broadcasts, are logged as "focused".
        Log.push_back(Name + ":" + Phases[Owner->Phase]);
        if (Event.What == evKeyDown && Event.KeyCode == ClearKey) ClearEvent(Event);
    }
    std::string Name;
    // Held by reference, so the vector must outlive the probe; the tests declare it before the
    // group that holds the probes.
    std::vector<std::string>& Log;
    // With 0 the probe clears nothing in these tests, which send kbF3 as their only key to probes.
    uint16_t ClearKey = 0;
};

struct TRoutingCase {
    // Clearing in the post phase leaves the same log as clearing nowhere, since no phase follows
    // it.
    uint16_t ClearKeyOf[3];  // key that each probe (pre, current, post) clears
    std::vector<std::string> Expected;
};

TEST(GroupRouting, FocusedEventsPassThreePhasesUntilCleared) {
    const TRoutingCase Cases[] = {
        {{0, 0, 0}, {"pre:pre", "cur:focused", "post:post"}},
        {{kbF3, 0, 0}, {"pre:pre"}},
        {{0, kbF3, 0}, {"pre:pre", "cur:focused"}},
        {{0, 0, kbF3}, {"pre:pre", "cur:focused", "post:post"}},
    };
    for (const auto& C : Cases) {
        std::vector<std::string> Log;
        TGroup G(TRect(0, 0, 10, 10));
        auto* Pre = new TProbe("pre", Log, ofPreProcess);
        auto* Post = new TProbe("post", Log, ofPostProcess);
        auto* Cur = new TProbe("cur", Log, ofSelectable);
        // Post goes in before Cur but is expected last in the log, which shows that the phase and
        // not the insertion order decides. Cur is the only selectable probe, so inserting it makes
        // it the current view that the focused phase goes to.
        G.Insert(Pre);
        G.Insert(Post);
        G.Insert(Cur);
        Pre->ClearKey = C.ClearKeyOf[0];
        Cur->ClearKey = C.ClearKeyOf[1];
        Post->ClearKey = C.ClearKeyOf[2];
        TEvent E = TEvent::Key(kbF3);
        G.HandleEvent(E);
        SCOPED_TRACE(::testing::PrintToString(C.Expected));
        EXPECT_EQ(Log, C.Expected);
    }
}

TEST(GroupRouting, BroadcastsReachEverySubviewAndMouseTheFrontmostUnderIt) {
    std::vector<std::string> Log;
    TGroup G(TRect(0, 0, 10, 10));
    G.State |= sfSelected;  // an unselected group would take the click to select itself
    auto* Back = new TProbe("back", Log);
    auto* Front = new TProbe("front", Log);
    Back->EventMask |= evBroadcast;
    Front->EventMask |= evBroadcast;
    G.Insert(Back);
    G.Insert(Front);
    TEvent B = TEvent::Message(evBroadcast, cmCommandSetChanged);
    G.HandleEvent(B);
    // Broadcasts go through the subviews in insertion order, from back to front.
    EXPECT_EQ(Log, (std::vector<std::string>{"back:focused", "front:focused"}));
    Log.clear();
    TEvent M = TEvent::Mouse(evMouseDown, {0, 0});
    G.HandleEvent(M);
    EXPECT_EQ(Log, (std::vector<std::string>{"front:focused"}));
    Log.clear();
    Front->SetState(sfDisabled, true);
    // The probe clears only key events, so M is still a mouse press and can be sent again. Back
    // lies under the same cell, yet the log stays empty: the click does not fall through the
    // disabled view.
    G.HandleEvent(M);
    EXPECT_TRUE(Log.empty()) << "a disabled view under the mouse takes no click";
}

TEST(GroupFocus, InsertSelectsAndSelectNextFollowsInsertionOrder) {
    std::vector<std::string> Log;
    TGroup G(TRect(0, 0, 10, 10));
    auto* A = new TProbe("a", Log, ofSelectable);
    auto* Plain = new TProbe("plain", Log);
    auto* B = new TProbe("b", Log, ofSelectable);
    auto* C = new TProbe("c", Log, ofSelectable);
    // The ring is a, plain, b, c. The calls below walk it from c to a to b, then back to a and c,
    // passing over plain.
    for (PView V : {PView(A), PView(Plain), PView(B), PView(C)}) G.Insert(V);
    EXPECT_EQ(G.Current, C) << "the last selectable view inserted holds the focus";
    G.SelectNext(false);
    EXPECT_EQ(G.Current, A) << "wraps from the last to the first";
    G.SelectNext(false);
    EXPECT_EQ(G.Current, B) << "skips views that are not selectable";
    G.SelectNext(true);
    EXPECT_EQ(G.Current, A);
    G.SelectNext(true);
    EXPECT_EQ(G.Current, C);
    EXPECT_TRUE(C->GetState(sfSelected));
    EXPECT_FALSE(A->GetState(sfSelected));
}

TEST(GroupFocus, HiddenAndDisabledViewsNeverTakeTheFocus) {
    for (uint16_t Off : {uint16_t(sfDisabled), uint16_t(sfVisible)}) {
        SCOPED_TRACE(Off);
        std::vector<std::string> Log;
        TGroup G(TRect(0, 0, 10, 10));
        auto* A = new TProbe("a", Log, ofSelectable);
        auto* B = new TProbe("b", Log, ofSelectable);
        auto* Off1 = new TProbe("off", Log, ofSelectable);
        // The flip works for both flags because a new view is visible and not disabled: it sets
        // sfDisabled but removes sfVisible. It comes before Insert, which then has to decide
        // against selecting the view.
        Off1->State ^= Off;  // disabled, or hidden
        for (PView V : {PView(A), PView(B), PView(Off1)}) G.Insert(V);
        EXPECT_EQ(G.Current, B) << "inserted last, but not selectable now";
        // From b the next view is the one that is off, so the step goes past it and wraps to a;
        // the step back crosses it the other way.
        G.SelectNext(false);
        EXPECT_EQ(G.Current, A);
        G.SelectNext(true);
        EXPECT_EQ(G.Current, B);
    }
}

TEST(GroupData, SubviewRecordsFollowOneAnotherInInsertionOrder) {
    TGroup G(TRect(0, 0, 10, 10));
    auto* First = new TCounterView;
    auto* Second = new TCounterView;
    G.Insert(First);
    G.Insert(new TView(TRect(0, 0, 1, 1)));  // an empty record takes no room
    G.Insert(Second);
    // An assertion, because SetData and GetData below work on the 8 bytes of Rec and a larger size
    // would run past them.
    ASSERT_EQ(G.DataSize(), 8u);
    int32_t Rec[2] = {10, 20};
    G.SetData(Rec);
    EXPECT_EQ(First->Value, 10);
    EXPECT_EQ(Second->Value, 20);
    // The counter view adds one to the field it has read, so 10 becomes 11 in Rec while Value
    // stays 10. GetData later writes the values back, which turns Rec[1] from 21 into 20.
    EXPECT_EQ(Rec[0], 11) << "each subview works on the caller's record by reference";
    EXPECT_EQ(Rec[1], 21);
    First->Value = 7;
    G.GetData(Rec);
    EXPECT_EQ(Rec[0], 7);
    EXPECT_EQ(Rec[1], 20);
}

// Ends its modal loop on the first key, through the pending event.
class TModalProbe : public TGroup {
public:
    TModalProbe() : TGroup(TRect(5, 5, 15, 10)) {}
    void HandleEvent(TEvent& Event) override {
        // The base class goes first, so subviews get the event before the group; if they clear it,
        // neither branch below applies.
        TGroup::HandleEvent(Event);
        if (Event.What == evKeyDown) {
            // The key does not end the loop itself. It queues cmOK, which comes back as a separate
            // command event, and that one calls EndModal with the command as the result.
            PutEvent(TEvent::Message(evCommand, cmOK));
            ClearEvent(Event);
        } else if (Event.What == evCommand) {
            EndModal(Event.Command);
            ClearEvent(Event);
        }
    }
};

TEST(GroupModal, ExecViewRunsUntilEndModalAndRestoresFocus) {
    TTestApp<test::TIdleApp> T;
    PView Before = Desktop->Current;
    auto* Dialog = new TModalProbe;
    T.Driver.AdvanceMs(1);
    uint16_t Result = T.Exec(Dialog, kbEnter);
    EXPECT_EQ(Result, cmOK);
    EXPECT_EQ(Dialog->Owner, nullptr) << "removed again";
    EXPECT_EQ(Desktop->Current, Before);
    EXPECT_GT(T.App->IdleCount, 0) << "Idle runs while the modal loop waits";
    // Exec takes the dialog out of the Desktop but does not destroy it, so the test still owns it.
    delete Dialog;
}

// Destroys its victim when it sees the broadcast or key it is told to.
class TKiller : public TView {
public:
    TKiller(uint16_t AOptions, PView AVictim) : TView(TRect(0, 0, 1, 1)), Victim(AVictim) {
        Options |= AOptions;
        EventMask |= evBroadcast;
    }
    // The pointer is set to null before the delete runs, so a second event deletes nothing. The
    // event is left uncleared, so that dispatch goes on to the views after the victim.
    void HandleEvent(TEvent&) override { delete std::exchange(Victim, nullptr); }
    PView Victim;
};

// A handler that destroys a sibling the loop has not reached yet: the loop skips the sibling
// and still reaches the views after it (a use of the freed view crashes or is reported by the
// address sanitizer).
TEST(GroupLifetime, AViewDestroyedDuringDispatchIsNotReachedAgain) {
    const struct {
        const char* Name;
        uint16_t KillerOptions;
        TEvent Event;
    } Cases[] = {
        {"broadcast", 0, TEvent::Message(evBroadcast, cmCommandSetChanged)},
        {"pre-process phase", ofPreProcess, TEvent::Key(kbF3)},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::vector<std::string> Log;
        TGroup G(TRect(0, 0, 10, 10));
        auto* Victim = new TProbe("victim", Log, ofPreProcess);
        auto* Last = new TProbe("last", Log, ofPreProcess);
        Victim->EventMask |= evBroadcast;
        Last->EventMask |= evBroadcast;
        // The killer is inserted first, so it acts while Victim and Last are still ahead in the
        // loop.
        G.Insert(new TKiller(C.KillerOptions, Victim));
        G.Insert(Victim);
        G.Insert(Last);
        // HandleEvent takes a reference it may change, and C is const, so each case sends a copy.
        TEvent E = C.Event;
        G.HandleEvent(E);
        EXPECT_EQ(G.SubViews().size(), 2u);
        const std::string Phase = C.KillerOptions ? "pre" : "focused";
        // Last is not selectable, so the key reaches it in the pre-process phase alone and one
        // entry is expected.
        EXPECT_EQ(Log, std::vector<std::string>{"last:" + Phase});
    }
}

// Deleting a view that is still inserted: its owner learns of it while the view is whole, and
// no broadcast hands the half-destroyed view around.
TEST(GroupLifetime, DeletingAnInsertedFocusedViewLeavesItsOwnerConsistent) {
    TTestApp<> T;
    auto* Spy = new test::TBroadcastSpy;
    Desktop->Insert(Spy);
    std::vector<std::string> Log;
    auto* Doomed = new TProbe("doomed", Log, ofSelectable);
    auto* Other = new TProbe("other", Log, ofSelectable);
    Desktop->Insert(Other);
    Desktop->Insert(Doomed);
    ASSERT_EQ(Desktop->Current, Doomed);
    // Drops the broadcasts that the insertions caused, leaving those sent by the deletion.
    Spy->Seen.clear();
    // Taken as a number before the delete, because the value of a pointer to a destroyed object
    // must not be used afterwards.
    const auto DoomedAddress = reinterpret_cast<uintptr_t>(Doomed);
    delete Doomed;
    EXPECT_EQ(Desktop->Current, Other) << "the focus moves on";
    EXPECT_TRUE(Other->GetState(sfFocused));
    // Spy, Other and the one view the Desktop had before the test.
    EXPECT_EQ(Desktop->SubViews().size(), 3u);
    for (const auto& Seen : Spy->Seen) {
        EXPECT_NE(reinterpret_cast<uintptr_t>(Seen.InfoPtr), DoomedAddress) << Seen.Command;
    }
}

// Reports its destruction.
class TMortal : public TProbe {
public:
    TMortal(std::vector<std::string>& ALog, bool& ADestroyed)
        : TProbe("mortal", ALog, ofSelectable), Destroyed(ADestroyed) {}
    ~TMortal() override { Destroyed = true; }
    bool& Destroyed;
};

// A view handed over in a unique_ptr comes back with its own type, inserted as by
// Insert(PView) (it takes the focus), and is destroyed with the group; a null one inserts
// nothing.
TEST(GroupLifetime, AUniquePtrInsertHandsTheViewToTheGroup) {
    std::vector<std::string> Log;
    bool Destroyed = false;
    {
        TGroup G(TRect(0, 0, 10, 10));
        TMortal* M = G.Insert(std::make_unique<TMortal>(Log, Destroyed));
        ASSERT_NE(M, nullptr);
        EXPECT_EQ(G.SubViews(), std::vector<PView>{M});
        EXPECT_EQ(M->Owner, &G);
        EXPECT_EQ(G.Current, M);
        EXPECT_EQ(G.Insert(std::unique_ptr<TMortal>()), nullptr);
        EXPECT_EQ(G.SubViews().size(), 1u);
        EXPECT_FALSE(Destroyed);
    }
    EXPECT_TRUE(Destroyed);
}

}  // namespace
}  // namespace tui
