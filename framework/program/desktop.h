// TBackground and TDesktop: the patterned area between menu bar and status line.
#pragma once

#include <picklist/framework/views/group.h>
#include <picklist/platform/export.h>

namespace tui {

// Palette: 1 the background.
class TUI_API TBackground : public TView {
public:
    TBackground(const TRect& Bounds, char APattern);

    void Draw() override;
    TPalette GetPalette() const override;

    char Pattern;
};
using PBackground = TBackground*;

// Palette: none of its own (maps through the application's).
class TUI_API TDeskTop : public TGroup {
public:
    static constexpr char DefaultBkgrnd = '\xB0';

    explicit TDeskTop(const TRect& Bounds);

    PBackground Background;
};
using PDeskTop = TDeskTop*;

}  // namespace tui
