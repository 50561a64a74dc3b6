// A program constructed without a terminal (run it with no controlling terminal): the
// application's constructor throws, the program catches the exception and prints its reason.
#include <cstdio>
#include <stdexcept>

#include <picklist/framework/program/program.h>

int main() {
    try {
        tui::TApplication App;
        std::puts("the application started without a terminal");
        return 1;
    } catch (const std::runtime_error& E) {
        std::printf("no terminal: %s\n", E.what());
        return 0;
    }
}
