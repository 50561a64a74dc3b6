// TFilterLine: the line of a pick dialog where a filter is typed, with a status at its end.
#pragma once

#include <string>
#include <string_view>

#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// Draws "> " and the filter in a field that ends before the status text, which stands at the
// right end with one blank after it; a blank in the cursor colour follows the filter. A filter
// too long for the field shows its end. The filter is edited at its end only: text is added,
// the last character taken off. It never takes the focus.
// Palette: 1 field (dialog entry 19, input normal), 2 cursor (20, input selected),
// 3 status (6, static text).
class TUI_API TFilterLine : public TView {
public:
    static constexpr size_t MaxLen = 255;  // bytes of the filter

    explicit TFilterLine(const TRect& Bounds);

    void Draw() override;
    TPalette GetPalette() const override;

    // Appends AText when the filter stays within MaxLen; whether it did.
    bool Append(std::string_view AText);
    // Takes the last character off; false when the filter is empty.
    bool TakeBack();
    // Replaces the filter (cut to MaxLen between characters) and redraws.
    void SetText(std::string_view AText);
    // Redraws when AStatus differs from the status shown.
    void SetStatus(std::string_view AStatus);

    const std::string& Text() const { return Filter; }
    const std::string& Status() const { return StatusText; }

private:
    std::string Filter;
    std::string StatusText;
};
using PFilterLine = TFilterLine*;

}  // namespace tui
