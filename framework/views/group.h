// TGroup: a view that owns subviews, routes events to them and draws them back to front.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

class TScreenBuffer;

class TUI_API TGroup : public TView {
public:
    explicit TGroup(const TRect& Bounds);
    // Detaches and destroys every subview, front to back.
    ~TGroup() override;

    void Draw() override;
    // Focused events (keys, commands) go through the three phases and stop once cleared;
    // positional (mouse) events go to the frontmost visible view under the mouse;
    // broadcasts go to every subview. A handler may remove or destroy views: those the loop
    // has not reached yet are skipped.
    void HandleEvent(TEvent& Event) override;
    void SetState(uint16_t AState, bool Enable) override;
    // Moves the subviews by their grow modes when the size changed; draws nothing.
    void ChangeBounds(const TRect& Bounds) override;
    // The subviews' records laid one after another in insertion order.
    size_t DataSize() override;
    void GetData(void* Rec) override;
    void SetData(void* Rec) override;
    bool Valid(uint16_t Command) override;
    void EndModal(uint16_t Command) override;
    uint16_t Execute() override;
    uint16_t GetHelpCtx() override;

    // Takes over P and puts it in front of the earlier subviews (centred when ofCenterX /
    // ofCenterY ask); a selectable view becomes the current one unless hidden or disabled.
    void Insert(PView P);
    // The same for a view held by a unique_ptr; returns it, owned by the group now.
    template <std::derived_from<TView> T>
    T* Insert(std::unique_ptr<T> P) {
        T* Raw = P.get();
        Insert(PView(Raw));
        static_cast<void>(P.release());
        return Raw;
    }
    // Inserts P just behind Behind (null: at the back).
    void InsertBefore(PView P, PView Behind);
    // Detaches P without destroying it; the caller owns it again.
    void Remove(PView P);
    // Runs P modally (inserting it first when it has no owner, removing it afterwards) and
    // returns the command that ended it.
    uint16_t ExecView(PView P);

    void SelectNext(bool Forwards);
    void SetCurrent(PView P);
    // Both go over the subviews as they were at the call, back to front, skipping those that
    // are no longer subviews when their turn comes (an action may remove or destroy them).
    PView FirstThat(const std::function<bool(PView)>& Test) const;
    void ForEach(const std::function<void(PView)>& Action) const;
    // Front-most visible subview that contains the point (in this group's coordinates).
    PView ViewAt(TPoint Local) const;
    void Redraw();

    // The subviews from back (first inserted) to front.
    const std::vector<PView>& SubViews() const { return Views; }
    PView First() const { return Views.empty() ? nullptr : Views.back(); }
    // Position of P in SubViews(), or SubViews().size() when P is not a subview.
    size_t IndexOf(const TView* P) const;

    // The screen cells that a root group draws into (null: not on a screen).
    TScreenBuffer* Target = nullptr;

    PView Current = nullptr;
    TPhase Phase = phFocused;
    uint16_t EndState = 0;

private:
    friend class TView;
    void DoHandleEvent(PView P, TEvent& Event);
    void FocusedEvent(TEvent& Event);
    void InsertAt(PView P, size_t Index);
    // Takes out a view that is being destroyed, without calling into it or naming it in a
    // broadcast (its derived part is gone); a new current view is chosen when it was current.
    void Detach(PView P);
    // Remove (Whole: P loses the focus as usual) or Detach.
    void TakeOut(PView P, bool Whole);
    // The frontmost selectable visible view becomes current (after the current one left).
    void ResetCurrent();

    std::vector<PView> Views;
};

// The cells of a screen that a root group draws into.
class TUI_API TScreenBuffer {
public:
    TScreenBuffer(int ACols, int ARows) { Resize(ACols, ARows); }
    void Resize(int ACols, int ARows);
    TScreenCell& At(int X, int Y) { return Cells[size_t(Y) * Cols + X]; }
    const TScreenCell& At(int X, int Y) const { return Cells[size_t(Y) * Cols + X]; }

    int Cols = 0;
    int Rows = 0;
    std::vector<TScreenCell> Cells;
};

}  // namespace tui
