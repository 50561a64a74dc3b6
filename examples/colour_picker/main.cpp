// The colour picker: an application that shows the colour dialog once, then prints the choice.
#include <cstdio>
#include <optional>
#include <string>

#include <picklist/framework/program/program.h>

#include "colour_picker/colour_dialog.h"

using namespace tui;

constexpr uint16_t cmChooseColour = 200;

class TColourApp : public TApplication {
public:
    TColourApp() { PutEvent(TEvent::Message(evCommand, cmChooseColour)); }

    void HandleEvent(TEvent& Event) override {
        TApplication::HandleEvent(Event);
        if (Event.What == evCommand && Event.Command == cmChooseColour) {
            Chosen = ChooseColour();
            ClearEvent(Event);
            EndModal(cmQuit);
        }
    }

    std::optional<std::string> Chosen;
};

int main() {
    std::optional<std::string> Chosen;
    {
        TColourApp App;  // takes the terminal over
        App.Run();
        Chosen = App.Chosen;
    }  // the terminal is restored here
    if (!Chosen) return 1;
    std::printf("%s\n", Chosen->c_str());
    return 0;
}
