// TButton: a pushbutton with a shadow that issues its command when pressed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <picklist/framework/views/view.h>
#include <picklist/platform/export.h>

namespace tui {

// Button flags.
enum : uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,    // pressed by the cmDefault broadcast (Enter in a dialog)
    bfLeftJust = 0x02,   // title at the left of the face instead of centred
    bfBroadcast = 0x04,  // the command goes out as a broadcast
};

// Broadcasts among the buttons of a group: a focused button takes over the default role
// (InfoPtr the button) and gives it back when it loses the focus.
enum : uint16_t {
    cmGrabDefault = 61,
    cmReleaseDefault = 62,
};

// The face is Size.X - 1 cells wide with the title (a "~" marks the shortcut letter), a
// shadow column at the right and a shadow row below; pressed, it shifts one cell right
// and loses its shadow. Commands 0-255 that are disabled dim the button and make it inert.
// Palette: 1 normal, 2 default, 3 focused, 4 disabled, 5 normal shortcut, 6 default
// shortcut, 7 focused shortcut, 8 shadow.
class TUI_API TButton : public TView {
public:
    TButton(const TRect& Bounds, std::string_view ATitle, uint16_t ACommand, uint8_t AFlags);
    // Leaves its owner while whole, so that a focused button gives the default role back.
    ~TButton() override;

    void Draw() override;
    TPalette GetPalette() const override;
    // Pressed by a click released on the face, Space or Enter while focused, Alt+shortcut
    // in any phase, the shortcut alone in the post-process phase, or cmDefault while it is
    // the default button; follows cmCommandSetChanged, cmGrabDefault and cmReleaseDefault.
    void HandleEvent(TEvent& Event) override;
    // Redraws on focus, selection, activity and enabling; focus makes it the default.
    void SetState(uint16_t AState, bool Enable) override;

    // Puts the command as the pending event (a broadcast with bfBroadcast; InfoPtr this).
    virtual void Press();

    // Draws the face raised, or pressed (Down).
    void DrawState(bool Down);
    // Takes (Enable) or gives back the default role; a bfDefault button keeps its own.
    void MakeDefault(bool Enable);

    std::string Title;
    uint16_t Command;
    uint8_t Flags;
    bool AmDefault;  // Enter presses this button

private:
    // All rows but the shadow row below (a one-row button has none).
    int FaceRows() const;
    uint16_t FaceColors() const;
    bool InFace(TPoint Where) const;
    bool IsShortcut(const TEvent& Event) const;
    void TrackMouse(TEvent& Event);
};
using PButton = TButton*;

}  // namespace tui
