// The colour dialog: a pick button fills the input line from a list built each time it opens.
#include "colour_picker/colour_dialog.h"

#include <memory>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/input_line.h>
#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_button.h>

using namespace tui;

namespace {

// A new, filled collection; the pick dialog takes it over.
PCollection BuildColours() {
    auto* List = new TPickCollection(8, 8);
    for (const char* Name : {"Red", "Green", "Blue"}) List->Insert(NewPickItem(Name, Name));
    return List;
}

}  // namespace

std::optional<std::string> ChooseColour() {
    auto Dialog = std::make_unique<TDialog>(TRect(0, 0, 32, 9), "Colour");
    Dialog->Options |= ofCentered;
    auto* Line = new TInputLine(TRect(2, 2, 20, 3), 20);
    Dialog->Insert(Line);
    Dialog->Insert(
        new TPickButton(TRect(20, 2, 23, 3), {nullptr, 0, false, BuildColours}, "Colours", Line));
    Dialog->Insert(new TButton(TRect(2, 5, 12, 7), "O~K~", cmOK, bfDefault));
    Dialog->Insert(new TButton(TRect(18, 5, 28, 7), "Cancel", cmCancel, bfNormal));
    Dialog->SelectNext(false);  // the focus to the input line
    if (Desktop->ExecView(Dialog.get()) != cmOK) return std::nullopt;
    return Line->Data;
}
