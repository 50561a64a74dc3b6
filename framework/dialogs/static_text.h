// TStaticText: a fixed text shown in a dialog.
#pragma once

#include <string>
#include <string_view>

#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// Shows the text from the top-left corner, one row per line: a line ends at "\n" and is
// broken at the view's width; a line that starts with "\x03" is centred. What does not fit
// in the view is not shown.
// Palette: 1 text.
class TUI_API TStaticText : public TView {
public:
    TStaticText(const TRect& Bounds, std::string_view AText);

    void Draw() override;
    TPalette GetPalette() const override;

    virtual std::string GetText() const;

    std::string Text;
};
using PStaticText = TStaticText*;

}  // namespace tui
