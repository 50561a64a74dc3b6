// A dialog with a multi-select pick list box of 12 items in 3 columns on the real terminal;
// once the dialog closes the marked items' texts are printed to standard output, one a line.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_list_box.h>

#include "tests/e2e/probe_main.h"

namespace {

using namespace tui;

PCollection BuildItems() {
    auto* List = new TPickCollection(12, 4);
    for (int I = 1; I <= 12; ++I) {
        char Text[16];
        std::snprintf(Text, sizeof(Text), "Item %02d", I);
        List->Insert(NewPickItem(Text));
    }
    return List;
}

// Runs the dialog until Esc and returns the marked texts, one a line.
std::string RunDialog() {
    auto Dialog = std::make_unique<TDialog>(TRect(0, 0, 50, 8), "Marks");
    Dialog->Options |= ofCentered;
    auto* Box = new TPickListBox(TRect(2, 2, 48, 6), 3, false, nullptr);
    Dialog->Insert(Box);
    TPickListRec Rec{nullptr, 0, true, BuildItems};
    Dialog->SetData(&Rec);

    Desktop->ExecView(Dialog.get());
    Dialog->GetData(&Rec);
    std::string Marked;
    Rec.List->ForEach([&Marked](void* P) {
        auto* Item = static_cast<PPickItem>(P);
        if (Item->Selected) Marked.append(StrView(Item->Text)).append("\n");
    });
    return Marked;
}

}  // namespace

int main() {
    return tui::probe::Run(RunDialog);
}
