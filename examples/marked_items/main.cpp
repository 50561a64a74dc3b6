// Marked items: a multi-select pick dialog with column headers and a footer over a list that
// the program builds, whose Delete button drops the focused item; after Select it prints every
// marked item, one a line.
#include <cstdio>
#include <string>
#include <vector>

#include <picklist/framework/program/desktop.h>
#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_commands.h>
#include <picklist/picklist/pick_dialog.h>

using namespace tui;

namespace {

constexpr uint16_t cmPickPlanets = 200;

// The list the dialog shows: each item's Text is what the list box draws (a check mark takes
// the place of its first character, so it starts with a space), its Value the data.
PCollection BuildPlanets() {
    auto* List = new TPickCollection(8, 8);
    const char* Names[] = {"Mercury", "Venus",  "Earth",  "Mars",
                           "Jupiter", "Saturn", "Uranus", "Neptune"};
    for (const char* Name : Names) List->Insert(NewPickItem(std::string(" ") + Name, Name));
    return List;
}

// A pick dialog whose Delete button (shown whatever the button bits hold) drops the focused
// item.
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
                         "Planet", 2, 1);
    Dialog.Options |= ofCentered;
    TPickListRec Rec{nullptr, 0, true, BuildPlanets};
    Dialog.SetData(&Rec);
    std::vector<std::string> Marked;
    if (Desktop->ExecView(&Dialog) != cmOK) return Marked;
    Dialog.GetData(&Rec);  // Rec.List stays the dialog's
    Rec.List->ForEach([&Marked](void* P) {
        const TPickItem& Item = *static_cast<PPickItem>(P);
        if (Item.Selected) Marked.emplace_back(StrView(Item.Value));
    });
    return Marked;
}

class TPlanetApp : public TApplication {
public:
    TPlanetApp() { PutEvent(TEvent::Message(evCommand, cmPickPlanets)); }

    void HandleEvent(TEvent& Event) override {
        TApplication::HandleEvent(Event);
        if (Event.What == evCommand && Event.Command == cmPickPlanets) {
            Marked = PickPlanets();
            ClearEvent(Event);
            EndModal(cmQuit);
        }
    }

    std::vector<std::string> Marked;
};

}  // namespace

int main() {
    std::vector<std::string> Marked;
    {
        TPlanetApp App;
        App.Run();
        Marked = App.Marked;
    }
    for (const std::string& Name : Marked) std::printf("%s\n", Name.c_str());
    return 0;
}
