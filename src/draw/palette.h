#pragma once
#include <cstdint>

namespace pondrel {

// Colours are 0xRRGGBB. Panels name palette colours by index through QB().
using Rgb = std::uint32_t;

// The 16-colour palette, index 0..15 (an index outside gives black).
Rgb QB(int index);

// Background of the plot panels.
inline constexpr Rgb kPlotBackground = 0xFFFFE0;

}  // namespace pondrel
