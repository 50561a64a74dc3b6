// A dialog with an input line and a pick button beside it on the real terminal; when it closes
// with OK, prints "<input line text>|<picked item's text>" to standard output.
#include <memory>
#include <string>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/input_line.h>
#include <picklist/framework/objects/strings.h>
#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_button.h>

#include "tests/e2e/probe_main.h"

namespace {

using namespace tui;

// "Item 1" .. "Item 8" with the values "value-1" .. "value-8".
PCollection BuildItems() {
    auto* List = new TPickCollection(8, 4);
    for (int I = 1; I <= 8; ++I) {
        std::string N = std::to_string(I);
        List->Insert(NewPickItem("Item " + N, "value-" + N));
    }
    return List;
}

// 50 x 12 at desktop (4, 2): the input line on its row 2 from x 3 (screen (7, 5)) holding
// "start", the pick button right of it, O~K~ and Cancel on rows 8-9.
struct TProbeDialog {
    TProbeDialog() : Dialog(new TDialog(TRect(4, 2, 54, 14), "Probe")) {
        Input = new TInputLine(TRect(3, 2, 23, 3), 20);
        Input->Data = "start";
        Button = new TPickButton(TRect(23, 2, 26, 3), {nullptr, 0, 0, BuildItems}, "Items", Input);
        Dialog->Insert(Input);
        Dialog->Insert(Button);
        Dialog->Insert(new TButton(TRect(12, 8, 22, 10), "O~K~", cmOK, bfDefault));
        Dialog->Insert(new TButton(TRect(26, 8, 36, 10), "Cancel", cmCancel, bfNormal));
        Input->Select();
    }

    std::string Report() const {
        TPickItem Picked;
        Button->GetPicked(Picked);
        return Input->Data + "|" + std::string(StrView(Picked.Text));
    }

    std::unique_ptr<TDialog> Dialog;  // lent to the desktop while it runs
    PInputLine Input;
    PPickButton Button;
};

}  // namespace

int main() {
    return tui::probe::Run([] {
        TProbeDialog Probe;
        std::string Line;
        if (Desktop->ExecView(Probe.Dialog.get()) == cmOK) Line = Probe.Report() + "\n";
        return Line;
    });
}
