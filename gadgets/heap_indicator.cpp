// THeapIndicator.
#include <algorithm>
#include <limits>
#include <string>

#include <picklist/gadgets/heap_indicator.h>
#include <picklist/platform/system/os_services.h>

namespace tui {

namespace {

// Reads the free heap, clamped to 32 bits, and paints it when it changes. Update compares a new
// reading with ShownFree, which Draw sets.
int32_t FreeHeapNow() {
    return int32_t(std::clamp<int64_t>(Os().FreeHeap(), std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

}  // namespace

THeapIndicator::THeapIndicator(const TRect& Bounds) : TView(Bounds) {}

void THeapIndicator::Draw() {
    ShownFree = Reading ? *Reading : FreeHeapNow();
    const std::string Text = std::to_string(ShownFree);
    auto Color = uint8_t(GetColor(2));
    TDrawBuffer B;
    B.MoveChar(0, ' ', Color, Size.X);
    B.MoveStr(std::max(0, Size.X - int(Text.size())), Text, Color);
    WriteLine(0, 0, Size.X, 1, B);
}

void THeapIndicator::Update() {
    const int32_t Free = FreeHeapNow();
    if (Free == ShownFree) return;
    // Draw takes this figure instead of reading again, so what is shown is what was compared. The
    // reset afterwards lets later redraws read afresh.
    Reading = Free;
    DrawView();
    Reading.reset();
}

}  // namespace tui
