#pragma once
// Solid upright and flat lines written straight into the picture's pixels,
// bypassing the painter: a goal plot draws one bar per recorded day (1850 on
// a long plan) on every cursor move, and a painter call per bar costs more
// than the bar's pixels. The pixels are those of the painter's unsmoothed
// fill of each line's pen-wide rectangle (pixel centres inside it, at least
// one each way); the fill tests compare the two.
#include <QImage>
#include <QLineF>
#include <QRect>
#include <QRgb>
#include <QVector>

namespace pondrel {

// Lines in device units (the image's pixels divided by its pixel ratio),
// each upright or flat, `penWidth` device pixels wide, written only within
// the `within` rectangles of the image's pixels.
void FillUprightLines(QImage& image, const QVector<QRect>& within, const QVector<QLineF>& lines, double penWidth,
                      QRgb colour);

}  // namespace pondrel
