// The pick dialog of picklist: the layout, Ctrl+C, the hidden Delete button, the run.
#include "picker/pick_screen.h"

#include <algorithm>
#include <memory>

#include "framework/dialogs/button.h"
#include "framework/program/desktop.h"
#include "framework/program/program.h"
#include "picklist/pick_button.h"
#include "picklist/pick_commands.h"
#include "platform/key_codes.h"

namespace tui::picker {

namespace {

constexpr uint16_t cmInterrupt = 1100;
constexpr int ColumnMargin = 3;  // as the pick button sizes its columns
constexpr int MinColumnWidth = 3;

// A pick dialog that Ctrl+C ends as an interrupt; the raw terminal delivers it as a key.
class TCommandDialog : public TPickDialog {
public:
    using TPickDialog::TPickDialog;

    void HandleEvent(TEvent& Event) override {
        if (Event.What == evKeyDown && Event.KeyCode == kbCtrlC) {
            EndModal(cmInterrupt);
            ClearEvent(Event);
            return;
        }
        TPickDialog::HandleEvent(Event);
    }
};

// Picking edits nothing: the Delete button that every pick dialog has stays out of sight.
void HideDeleteButton(TPickDialog& Dialog) {
    PView Delete = Dialog.FirstThat([](PView V) {
        auto* Button = dynamic_cast<TButton*>(V);
        return Button && Button->Command == cmDeleteItem;
    });
    if (Delete) Delete->Hide();
}

}  // namespace

TLayout LayoutFor(TPoint Screen, int Count, int LongestWidth, int Columns) {
    const int Interior = std::max(Screen.X - 2, 1);
    int C = Columns;
    if (C == 0) {
        C = PickGrid(Count, std::min(LongestWidth, 255)).Cols;
        while (C > 1 && Interior / C < LongestWidth + ColumnMargin) --C;
    }
    C = std::clamp(C, 1, std::max(Interior / MinColumnWidth, 1));
    return {TRect(0, 0, Screen.X, Screen.Y), C};
}

TDialogResult RunPickDialog(TPickList& Items, const TPickOptions& Options) {
    const TLayout Layout = LayoutFor(Desktop->Size, Items.List->Count, Items.LongestWidth,
                                     Options.Columns);
    TDialogResult Result;
    Result.Dialog = std::make_unique<TCommandDialog>(Layout.Bounds, Options.Title, Options.Footer,
                                                   Options.Header, uint16_t(Layout.Columns), 1);
    TPickDialog& Dialog = *Result.Dialog;
    HideDeleteButton(Dialog);
    TPickListRec Rec{Items.List.release(), Items.Focus, Options.Multi, nullptr};
    Dialog.SetData(&Rec);

    const uint16_t End = Desktop->ExecView(&Dialog);
    if (End == cmInterrupt) {
        Result.Outcome = TOutcome::Interrupted;
    } else if (End != cmCancel) {
        Dialog.GetData(&Rec);
        Result.Outcome = TOutcome::Taken;
        Result.Chosen = ChosenItems(*Rec.List, Items.Lines, Options.Multi, Rec.Selection);
    }
    return Result;
}

}  // namespace tui::picker
