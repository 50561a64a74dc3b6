// The colour picker: shows the colour dialog once, then prints the choice.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <picklist/framework/program/program.h>

#include "colour_picker/colour_dialog.h"

int main() try {
    const std::vector<std::string> Colours{"Red", "Green", "Blue"};
    auto Chosen = [&Colours] {
        tui::TApplication App;  // the terminal is the program's while App lives
        return ChooseColour(Colours);
    }();
    if (!Chosen) return 1;
    std::printf("%s\n", Chosen->c_str());
} catch (const std::exception& E) {  // no terminal, say
    std::fprintf(stderr, "colour-picker: %s\n", E.what());
    return 2;
}
