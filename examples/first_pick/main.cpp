// The first program: a pick list of three colours; prints the one taken.
#include <cstdio>

#include <picklist/framework/program/program.h>
#include <picklist/picklist/pick_dialog.h>

int main() {
    auto Colour = [] {
        tui::TApplication App;  // the terminal is the program's while App lives
        tui::TPickDialog Dialog(tui::TRect(0, 0, 24, 9), "Colour", "", "", 1, 0);
        Dialog.Options |= tui::ofCentered;
        Dialog.SetList(tui::MakePickList({"Red", "Green", "Blue"}));
        return Dialog.RunForValue();
    }();
    if (!Colour) return 1;
    std::printf("%s\n", Colour->c_str());
}
