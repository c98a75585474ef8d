#pragma once
#include <string>

#include "draw/canvas.h"

namespace pondrel {

// Column c, row r (from 1, fractions allowed) start at x = 8 (c - 1),
// y = 14 (r - 1).
inline double CellX(double column) { return 8.0 * (column - 1.0); }
inline double CellY(double row) { return 14.0 * (row - 1.0); }

void TextAt(Canvas& canvas, const std::string& text, double column, double row, Rgb colour);
void TextCentred(Canvas& canvas, const std::string& text, double column, double row, Rgb colour);
void TextRight(Canvas& canvas, const std::string& text, double column, double row, Rgb colour);

// Framed panel box with a grey shadow one cell right and below.
void ShadowBox(Canvas& canvas, double width, double height, double column, double row, Rgb fill, Rgb border);

// Clears a ShadowBox of the same size and place, shadow included.
void ClearCells(Canvas& canvas, double width, double height, double column, double row);

}  // namespace pondrel
