// The colours that terminals show, as 0xRRGGBB: the classic sixteen (VGA's values) and the
// 256-colour palette beyond them.
#pragma once

#include <cstdint>

namespace tui::test {

// The classic colours in their own order, as a terminal shows each.
inline constexpr uint32_t Vga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The 256-colour palette's cube and grey ramp (indexes 16-255).
inline uint32_t PaletteColour(int Index) {
    if (Index >= 232) return uint32_t(8 + 10 * (Index - 232)) * 0x010101;
    const int Levels[] = {0, 95, 135, 175, 215, 255};
    const int I = Index - 16;
    return uint32_t(Levels[I / 36] << 16 | Levels[I / 6 % 6] << 8 | Levels[I % 6]);
}

}  // namespace tui::test
