/*
 * Turns a colour index into an RGB value through a constant table, keeping no changing state.
 */
#include "draw/palette.h"

#include <array>

namespace pondrel {

Rgb QB(int index) {
    static constexpr std::array<Rgb, 16> kPalette = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // Must come before the lookup: operator[] checks no bounds, and the cast would turn -1 into a
    // huge index.
    if (index < 0 || index > 15) return 0x000000;
    return kPalette[static_cast<std::size_t>(index)];
}

}  // namespace pondrel
