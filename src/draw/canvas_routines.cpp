/*
 * Turns positions counted in text cells from 1, each cell 8 by 14 canvas units, into the canvas
 * units that the text and box drawing calls take.
 */
#include "draw/canvas_routines.h"

namespace pondrel {

void TextAt(Canvas& canvas, const std::string& text, double column, double row, Rgb colour) {
    canvas.SetCurrent(CellX(column), CellY(row));
    canvas.Print(text, colour);
}

void TextCentred(Canvas& canvas, const std::string& text, double column, double row, Rgb colour) {
    canvas.SetCurrent(CellX(column) - canvas.TextWidth(text) / 2.0, CellY(row));
    canvas.Print(text, colour);
}

void TextRight(Canvas& canvas, const std::string& text, double column, double row, Rgb colour) {
    canvas.SetCurrent(CellX(column) - canvas.TextWidth(text), CellY(row));
    canvas.Print(text, colour);
}

void ShadowBox(Canvas& canvas, double width, double height, double column, double row, Rgb fill, Rgb border) {
    // The shadow goes first so the box can cover all but its right and bottom edge: at column 3
    // with width 10 the shadow spans x 24 to 104, the box 16 to 96.
    canvas.FillBox(8.0 * column, 14.0 * row, 8.0 * (column + width), 14.0 * (row + height), QB(8));
    const double x1 = 8.0 * (column - 1.0), y1 = 14.0 * (row - 1.0);
    const double x2 = 8.0 * (column + width - 1.0), y2 = 14.0 * (row + height - 1.0);
    canvas.FillBox(x1, y1, x2, y2, fill);
    canvas.SetDrawWidth(2);
    canvas.Box(x1, y1, x2, y2, border);
    canvas.SetDrawWidth(1);
}

void ClearCells(Canvas& canvas, double width, double height, double column, double row) {
    // Two units of margin on every side take in the thick border as well: column 3 with width 10
    // clears x 14 to 114.
    canvas.FillBox(8.0 * (column - 1.0) - 2.0, 14.0 * (row - 1.0) - 2.0, 8.0 * (column + width + 1.0) + 2.0,
                   14.0 * (row + height + 1.0) + 2.0, canvas.BackColor());
}

}  // namespace pondrel
