/*
 * Turns each line into a pen-wide rectangle, rounds it to whole pixels, clips it to each strip in
 * turn and stores the colour straight into the image's memory. Nothing is blended, so pixels
 * covered twice, by crossing lines or overlapping strips, come out the same.
 */
#include "draw/upright_lines.h"

#include <algorithm>
#include <cmath>

namespace pondrel {

void FillUprightLines(QImage& image, const QVector<QRect>& within, const QVector<QLineF>& lines, double penWidth,
                      QRgb colour) {
    const double dpr = image.devicePixelRatio();
    const int w = image.width(), h = image.height();
    // The cast needs a 32-bit pixel format; bits() also detaches a shared image, so other copies
    // keep their pixels.
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    // Counted in pixels, not bytes, to step the QRgb pointer down one row.
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRgb pixel = 0xFF000000u | colour;
    auto fill = [&](double l, double t, double r, double b) {
        // Pixels whose centres lie in the rectangle, at least one each way.
        int x0 = static_cast<int>(std::floor(l * dpr + 0.5)), x1 = static_cast<int>(std::floor(r * dpr + 0.5));
        // With ratio 1, edges 9.5 and 10.5 round to 10 and 11: pixel 10 alone, as the end is
        // exclusive.
        int y0 = static_cast<int>(std::floor(t * dpr + 0.5)), y1 = static_cast<int>(std::floor(b * dpr + 0.5));
        if (x1 <= x0) x1 = x0 + 1;
        if (y1 <= y0) y1 = y0 + 1;
        for (const QRect& scaled : within) {
            // QRect::right() is the last column inside, hence the + 1.
            const int cx0 = std::max(x0, scaled.left()), cx1 = std::min(x1, scaled.right() + 1);
            const int cy0 = std::max(y0, scaled.top()), cy1 = std::min(y1, scaled.bottom() + 1);
            if (cx0 >= cx1 || cy0 >= cy1) continue;  // most bars miss most strips
            // A strip may reach past the image; this clamp keeps the writes inside its memory.
            const int xa = std::max(cx0, 0), xb = std::min(cx1, w);
            const int ya = std::max(cy0, 0), yb = std::min(cy1, h);
            if (xa >= xb || ya >= yb) continue;
            QRgb* at = bits + ya * stride + xa;
            const int across = xb - xa;
            // Most bars are one pixel wide: a column, a row apart.
            if (across == 1)
                for (int y = ya; y < yb; ++y, at += stride) *at = pixel;
            else
                for (int y = ya; y < yb; ++y, at += stride) std::fill_n(at, across, pixel);
        }
    };
    for (const QLineF& line : lines) {
        // Normalized, so the end points may come in either order.
        const QRectF r = QRectF(line.p1(), line.p2()).normalized();
        if (r.width() < penWidth)  // upright: the pen's width across, both end points included
            fill(r.center().x() - penWidth / 2, r.top(), r.center().x() + penWidth / 2, r.bottom() + 1);
        else fill(r.left(), r.center().y() - penWidth / 2, r.right() + 1, r.center().y() + penWidth / 2);
    }
}

}  // namespace pondrel
