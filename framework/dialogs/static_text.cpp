// TStaticText: laying out and drawing its lines.
#include "framework/dialogs/static_text.h"

#include <algorithm>

namespace tui {

namespace {

constexpr char StaticTextPalette[] = "\x06";
constexpr char CentreMark = '\x03';

}  // namespace

TStaticText::TStaticText(const TRect& Bounds, std::string_view AText)
    : TView(Bounds), Text(AText) {}

void TStaticText::Draw() {
    const uint8_t Color = MapColor(1);
    const std::string S = GetText();
    const size_t Width = size_t(std::max(Size.X, 0));
    size_t At = 0;
    TDrawBuffer B;
    for (int Y = 0; Y < Size.Y; ++Y) {
        B.MoveChar(0, ' ', Color, Size.X);
        bool Centre = At < S.size() && S[At] == CentreMark;
        if (Centre) ++At;
        size_t End = std::min({S.find('\n', At), S.size(), At + Width});
        size_t Len = End - At;
        int X = Centre ? int(Width - Len) / 2 : 0;
        if (Len > 0) B.MoveBuf(X, S.data() + At, 0, int(Len));
        At = End < S.size() && S[End] == '\n' ? End + 1 : End;
        WriteLine(0, Y, Size.X, 1, B);
    }
}

TPalette TStaticText::GetPalette() const {
    return TPalette(StaticTextPalette, sizeof(StaticTextPalette) - 1);
}

std::string TStaticText::GetText() const {
    return Text;
}

}  // namespace tui
