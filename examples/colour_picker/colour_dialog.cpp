// The colour dialog: a pick button fills the input line from a list built each time it opens.
#include "colour_picker/colour_dialog.h"

#include <memory>

#include <picklist/framework/dialogs/button.h>
#include <picklist/framework/dialogs/dialog.h>
#include <picklist/framework/dialogs/input_line.h>
#include <picklist/framework/program/run_modal.h>
#include <picklist/picklist/pick_button.h>

using namespace tui;

std::optional<std::string> ChooseColour(const std::vector<std::string>& Colours) {
    TDialog Dialog(TRect(0, 0, 32, 9), "Colour");
    Dialog.Options |= ofCentered;
    auto* Line = Dialog.Insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 20));
    auto Build = [&Colours] { return MakePickList(Colours); };
    Dialog.Insert(std::make_unique<TPickButton>(TRect(20, 2, 23, 3), Build, "Colours", Line));
    Dialog.Insert(std::make_unique<TButton>(TRect(2, 5, 12, 7), "O~K~", cmOK, bfDefault));
    Dialog.Insert(std::make_unique<TButton>(TRect(18, 5, 28, 7), "Cancel", cmCancel, bfNormal));
    Dialog.SelectNext(false);  // the focus to the input line
    if (RunModal(Dialog) != cmOK) return std::nullopt;
    return Line->Data;
}
