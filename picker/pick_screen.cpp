// The pick dialog of picklist: the layout, Ctrl+C, the hidden Delete button, the run.
#include "picker/pick_screen.h"

#include <algorithm>
#include <memory>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_button.h>
#include <picklist/picklist/pick_commands.h>
#include <picklist/platform/terminal/key_codes.h>
#include <picklist/platform/text/graphemes.h>

namespace tui::picker {

namespace {

constexpr uint16_t cmInterrupt = 1100;
constexpr int ColumnMargin = 3;  // as the pick button sizes its columns
constexpr int MinColumnWidth = 3;
constexpr int MinDialogWidth = 20;
constexpr int TitleRoom = 12;  // the close icon and the frame around a title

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

TLayout LayoutFor(TPoint Screen, int Count, int LongestWidth, int Columns, int MinWidth) {
    const int ColW = std::min(LongestWidth, 255) + ColumnMargin;
    // Columns of ColW cells with a separator between them, inside the frame.
    auto WidthFor = [ColW](int C) { return C * ColW + (C - 1) + 2; };
    int C = Columns;
    if (C == 0) {
        C = PickGrid(Count, std::min(LongestWidth, 255)).Cols;
        while (C > 1 && WidthFor(C) > Screen.X) --C;
    }
    C = std::clamp(C, 1, std::max((Screen.X - 2) / MinColumnWidth, 1));
    const int Width = std::min(std::max({WidthFor(C), MinDialogWidth, MinWidth}), Screen.X);
    const int Left = (Screen.X - Width) / 2;
    return {TRect(Left, 0, Left + Width, Screen.Y), C};
}

TDialogResult RunPickDialog(TPickList& Items, const TPickOptions& Options) {
    const int TextsWidth =
        std::max(TextWidth(Options.Footer) + 2, TextWidth(Options.Title) + TitleRoom);
    const TLayout Layout = LayoutFor(Desktop->Size, Items.List->Count, Items.LongestWidth,
                                     Options.Columns, TextsWidth);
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
        Result.Chosen = ChosenItems(*Rec.List, Options.Multi, Rec.Selection);
    }
    return Result;
}

}  // namespace tui::picker
