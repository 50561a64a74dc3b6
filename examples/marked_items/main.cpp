// Marked items: a multi-select pick dialog with column headers and a footer over a list that
// the program builds, whose Delete button drops the focused item; after Select it prints every
// marked item, one a line.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_commands.h>
#include <picklist/picklist/pick_dialog.h>

using namespace tui;

namespace {

// A pick dialog whose Delete button drops the focused item.
class TPlanetDialog : public TPickDialog {
public:
    using TPickDialog::TPickDialog;

    void EditCommand(TEvent& Event) override {
        PCollection List = ListBox->List;
        if (Event.Command != cmDeleteItem || !List || List->Count == 0) return;
        List->AtFree(ListBox->Focused);
        ListBox->SetRange(List->Count);
        ListBox->DrawView();
        ClearEvent(Event);
    }
};

// The marked items after Select; none after Cancel.
std::vector<std::string> PickPlanets() {
    TPlanetDialog Dialog(TRect(0, 0, 50, 17), "Planets", "Space marks, Select takes the marked",
                         "Planet", 2, pbDelete);
    Dialog.Options |= ofCentered;
    // A check mark takes the place of an item's first character: each Text begins with a space.
    Dialog.SetList(
        MakePickList(
            {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"}, " "),
        0, true);
    return Dialog.RunForMarked();
}

}  // namespace

int main() try {
    const std::vector<std::string> Marked = [] {
        TApplication App;  // the terminal is the program's while App lives
        return PickPlanets();
    }();
    for (const std::string& Name : Marked) std::printf("%s\n", Name.c_str());
} catch (const std::exception& E) {  // no terminal, say
    std::fprintf(stderr, "marked-items: %s\n", E.what());
    return 2;
}
