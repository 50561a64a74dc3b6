// The cost of 10 million new/delete pairs in a program of its own: built once with the toolkit
// linked (TUI_WITH_TOOLKIT, a dialog built and destroyed first so that its libraries are in)
// and once without. Prints the nanoseconds of one pair; bench/new_delete.sh compares the two.
#include <chrono>
#include <cstdint>
#include <cstdio>

#ifdef TUI_WITH_TOOLKIT
#include <picklist/framework/dialogs/dialog.h>
#include <picklist/picklist/pick_item.h>
#include <picklist/platform/system/os_services.h>
#endif

namespace {

constexpr long Pairs = 10'000'000;

// Where each block escapes to, so that the compiler keeps every pair.
uint64_t* volatile Escaped = nullptr;

}  // namespace

int main() {
#ifdef TUI_WITH_TOOLKIT
    delete new tui::TDialog(tui::TRect(0, 0, 20, 6), "Toolkit");
    tui::DisposePickItem(tui::NewPickItem("linked", "in"));
    std::printf("free heap figure %lld\n", static_cast<long long>(tui::Os().FreeHeap()));
#endif
    const auto Start = std::chrono::steady_clock::now();
    for (long I = 0; I < Pairs; ++I) {
        auto* Block = new uint64_t(uint64_t(I));
        Escaped = Block;
        delete Block;
    }
    const std::chrono::duration<double, std::nano> Took = std::chrono::steady_clock::now() - Start;
    std::printf("%.3f ns per new/delete pair\n", Took.count() / Pairs);
    return 0;
}
