// TStaticText: laying out and drawing its lines.
#include <algorithm>
#include <string_view>

#include <picklist/framework/dialogs/static_text.h>
#include <picklist/platform/text/graphemes.h>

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
    const int Width = std::max(Size.X, 0);
    size_t At = 0;
    TDrawBuffer B;
    for (int Y = 0; Y < Size.Y; ++Y) {
        B.MoveChar(0, ' ', Color, Size.X);
        bool Centre = At < S.size() && S[At] == CentreMark;
        if (Centre) ++At;
        // Without a further "\n", find gives npos; npos - At is still at least the length left, so
        // substr stops at the end of S. Once the text is used up, Rest is empty and the row stays
        // blank.
        const std::string_view Rest = std::string_view(S).substr(At, S.find('\n', At) - At);
        int Columns = 0;
        size_t Len = FitWidth(Rest, Width, &Columns);
        // Without this At would stop advancing, and the text after the character would never be
        // shown.
        if (Len == 0 && !Rest.empty()) {  // a character wider than the view takes its line
            const TGrapheme G = NextGrapheme(Rest);
            Len = G.Length;
            Columns = G.Width;
        }
        // 7 columns centred in 20 start at column 6. The maximum stops a character wider than the
        // view from starting left of it.
        B.MoveStr(Centre ? std::max((Width - Columns) / 2, 0) : 0, Rest.substr(0, Len), 0);
        const size_t End = At + Len;
        // A "\n" right after a line that exactly fills the width is taken with it, so it adds no
        // blank row.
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
