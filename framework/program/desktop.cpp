// TBackground and TDesktop.
#include <picklist/framework/program/desktop.h>

namespace tui {

namespace {
// Fills the desktop area with one repeated character: the desktop group creates a background view
// over its whole extent and inserts it as its first view, and both carry the same grow flags.
constexpr char BackgroundPalette[] = "\x01";
}

TBackground::TBackground(const TRect& Bounds, char APattern) : TView(Bounds), Pattern(APattern) {
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer B;
    B.MoveChar(0, Pattern, MapColor(1), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, B);
}

TPalette TBackground::GetPalette() const {
    return TPalette(BackgroundPalette, 1);
}

TDeskTop::TDeskTop(const TRect& Bounds) : TGroup(Bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    Background = new TBackground(GetExtent(), DefaultBkgrnd);
    Insert(Background);
}

}  // namespace tui
