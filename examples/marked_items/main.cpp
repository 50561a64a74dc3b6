// Marked items: a multi-select pick dialog with column headers and a footer over a list that
// the program builds; after Select it prints every marked item, one a line.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/program/desktop.h"
#include "framework/program/program.h"
#include "picklist/pick_dialog.h"

using namespace tui;

namespace {

constexpr uint16_t cmPickPlanets = 200;

// The list the dialog shows: each item's Text is what the list box draws, its Value the data.
PCollection BuildPlanets() {
    auto* List = new TPickCollection(8, 8);
    const char* Names[] = {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus",
                           "Neptune"};
    for (const char* Name : Names) List->Insert(NewPickItem(Name, Name));
    return List;
}

// The marked items after Select; none after Cancel.
std::vector<std::string> PickPlanets() {
    TPickDialog Dialog(TRect(0, 0, 46, 14), "Planets", "Space marks, Enter takes them",
                       "Planet", 2, 0);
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
