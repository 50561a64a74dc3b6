// TGroup: owning subviews, routing events, focus, modal execution and data records.
#include <algorithm>

#include <picklist/framework/views/group.h>

namespace tui {

namespace {

// A view that may become the current one: selectable, visible and enabled.
bool CanSelect(const TView* V) {
    // Keeps the subviews in one vector from back to front, and lets that order decide drawing, hit
    // testing and which view becomes current next. Events enter through HandleEvent, which picks a
    // route by kind, and reach a subview through DoHandleEvent, which filters by state and mask.
    // Loops that call handlers run over a copy of the list, since a handler may change it.
    // SetCurrent moves selection and focus together, and EndState carries the closing command from
    // EndModal to the loop in Execute.
    return (V->Options & ofSelectable) && (V->State & sfVisible) && !(V->State & sfDisabled);
}

// Calls Action on each view of a copy of G's subview list that is still a subview when its
// turn comes, until Action returns true: a handler may remove or destroy the views after it.
template <class TAction>
PView FirstStillIn(const TGroup& G, TAction Action) {
    // A copy on purpose: the handlers may change the list.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::vector<PView> Snapshot(G.SubViews());
    for (PView V : Snapshot) {
        // The list is searched by pointer value before V is used, so a view destroyed by an
        // earlier handler is not dereferenced. Views inserted during the loop are not visited.
        if (G.IndexOf(V) < G.SubViews().size() && Action(V)) return V;
    }
    return nullptr;
}

template <class TAction>
void ForEachStillIn(const TGroup& G, TAction Action) {
    FirstStillIn(G, [&Action](PView V) {
        Action(V);
        return false;
    });
}

}  // namespace

TGroup::TGroup(const TRect& Bounds) : TView(Bounds) {
    Options |= ofSelectable;
    EventMask = 0xFFFF;
}

TGroup::~TGroup() {
    Current = nullptr;
    std::vector<PView> Doomed;
    // Emptying the list and clearing each Owner before the delete means that a dying subview finds
    // no group to be taken out of.
    Doomed.swap(Views);
    for (auto It = Doomed.rbegin(); It != Doomed.rend(); ++It) {
        (*It)->Owner = nullptr;
        delete *It;
    }
}

void TGroup::Draw() {
    for (PView V : Views) {
        if (V->State & sfVisible) V->Draw();
    }
}

void TGroup::DoHandleEvent(PView P, TEvent& Event) {
    if (!P || Event.What == evNothing) return;
    // A disabled view gets no mouse or key events, but commands and broadcasts still reach it if
    // its mask admits them.
    if ((P->State & sfDisabled) && (Event.What & (evMouse | evMouseWheel | evKeyboard))) return;
    if (!(Event.What & P->EventMask)) return;
    P->HandleEvent(Event);
}

void TGroup::FocusedEvent(TEvent& Event) {
    auto Phase_ = [&](TPhase Which, uint16_t Option) {
        Phase = Which;
        FirstStillIn(*this, [&](PView V) {
            if (V->Options & Option) DoHandleEvent(V, Event);
            // Returning true once the event is cleared ends the pass; the later phases then do
            // nothing, because DoHandleEvent ignores evNothing.
            return Event.What == evNothing;
        });
    };
    Phase_(phPreProcess, ofPreProcess);
    Phase = phFocused;
    DoHandleEvent(Current, Event);
    Phase_(phPostProcess, ofPostProcess);
    Phase = phFocused;
}

void TGroup::HandleEvent(TEvent& Event) {
    TView::HandleEvent(Event);
    if (Event.What & (evKeyboard | evCommand)) {
        FocusedEvent(Event);
    } else if (Event.What & (evMouse | evMouseWheel)) {
        Phase = phFocused;
        // ViewAt may return null here, which DoHandleEvent accepts.
        DoHandleEvent(ViewAt(MakeLocal(Event.Where)), Event);
    } else if (Event.What & evBroadcast) {
        Phase = phFocused;
        ForEachStillIn(*this, [&](PView V) { DoHandleEvent(V, Event); });
    }
}

void TGroup::SetState(uint16_t AState, bool Enable) {
    TView::SetState(AState, Enable);
    if (AState & (sfActive | sfDragging)) {
        ForEachStillIn(*this,
                       [&](PView V) { V->SetState(AState & (sfActive | sfDragging), Enable); });
    }
    // Unlike the active and dragging states, focus goes down to the current view alone.
    if ((AState & sfFocused) && Current) Current->SetState(sfFocused, Enable);
}

void TGroup::ChangeBounds(const TRect& Bounds) {
    TPoint Delta = (Bounds.B - Bounds.A) - Size;
    Origin = Bounds.A;
    Size = Bounds.B - Bounds.A;
    // A pure move gives a zero Delta and leaves the subviews alone, as their positions are
    // relative to the group. Growing from 80 by 25 to 100 by 30 passes them (20, 5).
    if (Delta.X != 0 || Delta.Y != 0) {
        ForEachStillIn(*this, [&](PView V) {
            TRect R;
            V->CalcBounds(R, Delta);
            V->ChangeBounds(R);
        });
    }
}

size_t TGroup::DataSize() {
    size_t N = 0;
    for (PView V : Views) N += V->DataSize();
    return N;
}

void TGroup::GetData(void* Rec) {
    auto* Bytes = static_cast<char*>(Rec);
    for (PView V : Views) {
        V->GetData(Bytes);
        // Rec must have room for DataSize() bytes. Subviews of sizes 2, 0 and 4 sit at offsets 0,
        // 2 and 2, so a changed insertion order changes the record's layout.
        Bytes += V->DataSize();
    }
}

void TGroup::SetData(void* Rec) {
    auto* Bytes = static_cast<char*>(Rec);
    for (PView V : Views) {
        V->SetData(Bytes);
        Bytes += V->DataSize();
    }
}

bool TGroup::Valid(uint16_t Command) {
    if (Command == cmReleasedFocus) {
        // Releasing the focus asks only the current view, and only if it has ofValidate; other
        // commands need the consent of all subviews, and the first refusal ends the search.
        return !(Current && (Current->Options & ofValidate)) || Current->Valid(Command);
    }
    return std::all_of(Views.begin(), Views.end(), [&](PView V) { return V->Valid(Command); });
}

void TGroup::EndModal(uint16_t Command) {
    if (State & sfModal) {
        // Only records the command; Execute notices it after the running handler returns.
        EndState = Command;
    } else {
        TView::EndModal(Command);
    }
}

uint16_t TGroup::Execute() {
    do {
        // Zero means "still running", so a command of 0 cannot end the loop. If Valid refuses the
        // command, the reset here lets the view carry on.
        EndState = 0;
        do {
            TEvent E;
            GetEvent(E);
            HandleEvent(E);
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

uint16_t TGroup::GetHelpCtx() {
    uint16_t H = Current ? Current->GetHelpCtx() : uint16_t(hcNoContext);
    return H == hcNoContext ? TView::GetHelpCtx() : H;
}

size_t TGroup::IndexOf(const TView* P) const {
    return size_t(std::find(Views.begin(), Views.end(), P) - Views.begin());
}

void TGroup::Insert(PView P) {
    InsertAt(P, Views.size());
}

void TGroup::InsertBefore(PView P, PView Behind) {
    size_t I = IndexOf(Behind);
    // A null Behind, or one that is not a subview, is not found and puts P at the back.
    InsertAt(P, I == Views.size() ? 0 : I);
}

void TGroup::InsertAt(PView P, size_t Index) {
    // A view that already has an owner is left where it is, so it never sits in two lists.
    if (!P || P->Owner) return;
    // Centred, but never above or left of the group: on a small screen the top-left part
    // (title, close icon) stays visible.
    if (P->Options & ofCenterX) P->Origin.X = std::max((Size.X - P->Size.X) / 2, 0);
    if (P->Options & ofCenterY) P->Origin.Y = std::max((Size.Y - P->Size.Y) / 2, 0);
    Views.insert(Views.begin() + std::ptrdiff_t(Index), P);
    P->Owner = this;
    if (State & sfActive) P->SetState(sfActive, true);
    if (CanSelect(P)) SetCurrent(P);
    if (P->State & sfVisible) {
        // A shadow reaches beyond the view's own bounds, so the whole group is drawn.
        if (P->State & sfShadow)
            DrawView();
        else
            P->DrawView();
    }
}

void TGroup::Remove(PView P) {
    TakeOut(P, true);
}

void TGroup::Detach(PView P) {
    TakeOut(P, false);
}

void TGroup::TakeOut(PView P, bool Whole) {
    size_t I = IndexOf(P);
    if (I == Views.size()) return;
    bool WasCurrent = Current == P;
    if (WasCurrent && Whole) {
        // This calls P's SetState to drop focus and selection, which a view under destruction can
        // no longer take; for that case Current is just cleared.
        SetCurrent(nullptr);
    } else if (WasCurrent) {
        Current = nullptr;
    }
    Views.erase(Views.begin() + std::ptrdiff_t(I));
    P->Owner = nullptr;
    // Must follow the erase, or P could be chosen again.
    if (WasCurrent) ResetCurrent();
    if (P->State & sfVisible) DrawView();
}

void TGroup::ResetCurrent() {
    for (auto It = Views.rbegin(); It != Views.rend(); ++It) {
        if (CanSelect(*It)) {
            SetCurrent(*It);
            return;
        }
    }
}

uint16_t TGroup::ExecView(PView P) {
    if (!P) return cmCancel;
    PGroup SaveOwner = P->Owner;
    PView SaveCurrent = Current;
    TCommandSet SaveCommands = GetCommands();
    // Set before Execute, because EndModal checks this bit to decide whether the command is meant
    // for this group.
    P->SetState(sfModal, true);
    if (!SaveOwner) Insert(P);
    if (P->Owner == this) SetCurrent(P);
    uint16_t Result = P->Execute();
    if (!SaveOwner) Remove(P);
    // The earlier current view may have been removed while P ran. If so, or if there was none, the
    // choice made by Remove stands.
    if (IndexOf(SaveCurrent) < Views.size()) SetCurrent(SaveCurrent);
    P->SetState(sfModal, false);
    SetCommands(SaveCommands);
    return Result;
}

void TGroup::SelectNext(bool Forwards) {
    size_t N = Views.size();
    if (N == 0) return;
    size_t Start = Current ? IndexOf(Current) : (Forwards ? 0 : N - 1);
    for (size_t Step = 1; Step <= N; ++Step) {
        // Forwards goes down the vector, towards the back: with three views and index 2 current it
        // tries 1, 0, then 2 itself. Adding N keeps the unsigned value from wrapping below zero.
        size_t I = Forwards ? (Start + N - Step) % N : (Start + Step) % N;
        if (CanSelect(Views[I])) {
            Views[I]->Select();
            return;
        }
    }
}

void TGroup::SetCurrent(PView P) {
    if (Current == P) return;
    if (PView Old = Current) {
        // Focus is taken away before selection and given after it, and only while the group itself
        // has the focus.
        if (State & sfFocused) Old->SetState(sfFocused, false);
        Old->SetState(sfSelected, false);
    }
    Current = P;
    if (P) {
        P->SetState(sfSelected, true);
        if (State & sfFocused) P->SetState(sfFocused, true);
    }
}

PView TGroup::FirstThat(const std::function<bool(PView)>& Test) const {
    return FirstStillIn(*this, Test);
}

void TGroup::ForEach(const std::function<void(PView)>& Action) const {
    ForEachStillIn(*this, Action);
}

PView TGroup::ViewAt(TPoint Local) const {
    for (auto It = Views.rbegin(); It != Views.rend(); ++It) {
        // Disabled views count as hit, so a click on one does not fall through to the view
        // beneath.
        if (((*It)->State & sfVisible) && (*It)->GetBounds().Contains(Local)) return *It;
    }
    return nullptr;
}

void TGroup::Redraw() {
    DrawView();
}

void TScreenBuffer::Resize(int ACols, int ARows) {
    Cols = std::max(ACols, 0);
    Rows = std::max(ARows, 0);
    // Old cells are not kept: the screen starts blank and must be drawn again.
    Cells.assign(size_t(Cols) * Rows, TScreenCell{});
}

}  // namespace tui
