// TFilterLine: drawing the prompt, the end of the filter, the cursor and the status; editing.
#include <algorithm>

#include <picklist/framework/views/draw_buffer.h>
#include <picklist/picklist/filter_line.h>
#include <picklist/platform/text/graphemes.h>

namespace tui {

namespace {

// Hex 13, 14 and 06 are the dialog entries 19, 20 and 6, reached through MapColor(1), (2) and (3).
constexpr char FilterLinePalette[] = "\x13\x14\x06";
constexpr std::string_view Prompt = " > ";

}  // namespace

TFilterLine::TFilterLine(const TRect& Bounds) : TView(Bounds) {}

void TFilterLine::Draw() {
    const uint8_t Field = MapColor(1);
    const int StatusWidth = TextWidth(StatusText);
    // With Size.X 40 and a status 5 wide, StatusX is 34 and FieldEnd 33, so cells 33 and 39 stay
    // blank around the status. The max calls keep both at 0 or more when the status is wider than
    // the line.
    const int StatusX = std::max(Size.X - StatusWidth - 1, 0);
    const int FieldEnd = std::max(StatusX - 1, 0);
    TDrawBuffer B;
    B.MoveChar(0, ' ', Field, FieldEnd);
    B.MoveChar(FieldEnd, ' ', MapColor(3), Size.X - FieldEnd);
    const int Start = B.MoveStr(0, Prompt, Field, FieldEnd);
    // The end of the filter that leaves a cell for the cursor.
    const int Room = std::max(FieldEnd - Start - 1, 0);
    std::string_view Shown = Filter;
    const int Over = TextWidth(Shown) - Room;
    // Over counts columns but remove_prefix takes bytes, hence SkipWidth.
    if (Over > 0) Shown.remove_prefix(SkipWidth(Shown, Over));
    const int End = Start + B.MoveStr(Start, Shown, Field, Room);
    // Fails only when the field has no cell left after the prompt.
    if (End < FieldEnd) B.MoveChar(End, ' ', MapColor(2), 1);
    B.MoveStr(StatusX, StatusText, MapColor(3), Size.X - StatusX);
    WriteLine(0, 0, Size.X, Size.Y, B);
}

TPalette TFilterLine::GetPalette() const {
    // Leaves out the literal's closing NUL, which is no palette entry.
    return TPalette(FilterLinePalette, sizeof(FilterLinePalette) - 1);
}

bool TFilterLine::Append(std::string_view AText) {
    // All or nothing: at 250 bytes a 6-byte text is refused whole.
    if (AText.empty() || Filter.size() + AText.size() > MaxLen) return false;
    Filter.append(AText);
    DrawView();
    return true;
}

bool TFilterLine::TakeBack() {
    if (Filter.empty()) return false;
    // Cuts at a grapheme boundary, so a letter goes together with its combining marks.
    Filter.resize(PrevGrapheme(Filter, Filter.size()));
    DrawView();
    return true;
}

void TFilterLine::SetText(std::string_view AText) {
    Filter.assign(AText.substr(0, FitBytes(AText, MaxLen)));
    DrawView();
}

void TFilterLine::SetStatus(std::string_view AStatus) {
    if (AStatus == StatusText) return;
    StatusText.assign(AStatus);
    DrawView();
}

}  // namespace tui
