/*
 * Draws the toolbar pictures as vector shapes and hands them out as direct painting, pixmaps or
 * icons. DrawToolPicture fits the 32-unit grid to the wanted box, picks a drawing function by
 * index and puts the painter back as it was; the drawing functions rely on that, since they change
 * pen and brush freely. ToolPixmap and PictureIconEngine both go through it, so an index means the
 * same picture in each.
 */
#include "app/tool_pictures.h"

#include <QIconEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace pondrel {

namespace {

// Every picture is designed on a 32 x 32 grid.
void NewPage(QPainter& p) {
    QPolygonF page{{8, 3}, {20, 3}, {26, 9}, {26, 29}, {8, 29}};
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    QPolygonF fold{{20, 3}, {20, 9}, {26, 9}};
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(fold);
}

void OpenFolder(QPainter& p) {
    p.setPen(QPen(QColor(110, 80, 0), 1.2));
    p.setBrush(QColor(230, 190, 40));
    p.drawPolygon(QPolygonF{{3, 8}, {11, 8}, {13, 11}, {24, 11}, {24, 26}, {3, 26}});
    p.setBrush(QColor(255, 230, 80));
    p.drawPolygon(QPolygonF{{7, 15}, {30, 15}, {25, 26}, {3, 26}});
}

void Diskette(QPainter& p) {
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(40, 40, 120));
    p.drawPolygon(QPolygonF{{4, 4}, {26, 4}, {28, 6}, {28, 28}, {4, 28}});
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(9, 4, 13, 8));
    p.setBrush(QColor(40, 40, 120));
    p.drawRect(QRectF(17, 5.5, 3, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 16, 16, 12));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (double y : {19.5, 22.5, 25.5}) p.drawLine(QPointF(10, y), QPointF(22, y));
}

void WritingHand(QPainter& p) {
    // The sheet.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 5, 18, 24));
    p.setPen(QPen(QColor(0, 0, 200), 1));
    for (double y : {10.0, 14.0, 18.0}) p.drawLine(QPointF(6, y), QPointF(17, y));
    p.drawLine(QPointF(6, 22), QPointF(12, 22));
    // The pencil, its tip at the end of the last line.
    p.setPen(QPen(Qt::black, 0.8));
    p.setBrush(QColor(250, 200, 0));
    p.drawPolygon(QPolygonF{{14, 21}, {26, 6}, {29, 8.5}, {17, 23.5}});
    p.setBrush(QColor(240, 200, 150));
    p.drawPolygon(QPolygonF{{14, 21}, {17, 23.5}, {12.5, 24.5}});
    // The hand holding it.
    p.setBrush(QColor(250, 205, 165));
    p.setPen(QPen(QColor(150, 90, 50), 0.9));
    QPainterPath hand;
    hand.moveTo(17, 19);
    hand.cubicTo(19, 16, 24, 15, 27, 18);
    hand.cubicTo(30, 21, 29, 27, 25, 29);
    hand.lineTo(19, 29);
    hand.cubicTo(17, 27, 17, 24, 19, 22);
    hand.closeSubpath();
    p.drawPath(hand);
    p.drawLine(QPointF(20, 22), QPointF(24, 21));
}

void LineChart(QPainter& p) {
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 26, 26));
    p.drawLine(QPointF(6, 6), QPointF(6, 26));
    p.drawLine(QPointF(6, 26), QPointF(27, 26));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 0, 0), 2));
    p.drawPolyline(QPolygonF{{7, 12}, {12, 16}, {17, 13}, {22, 20}, {27, 18}});
    p.setPen(QPen(QColor(0, 0, 220), 2));
    p.drawPolyline(QPolygonF{{7, 8}, {27, 22}});
}

void BarChart(QPainter& p) {
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 26, 26));
    p.setPen(QPen(Qt::black, 0.8));
    // These are y coordinates, which grow downwards, so a smaller number is a taller bar: 10 gives
    // a height of 26 - 10 = 16, and 21 one of 5. Bars 3.4 wide at steps of 4.4 leave gaps of 1.
    const double tops[] = {10, 14, 18, 16, 21};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i % 2 ? QColor(0, 130, 0) : QColor(0, 0, 200));
        p.drawRect(QRectF(6 + 4.4 * i, tops[i], 3.4, 26 - tops[i]));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0), 3.6));
    // The same line is drawn twice, wide black first and then narrower yellow, which leaves a
    // black rim of (3.6 - 2) / 2 = 0.8 on both sides. In the other order the black would hide the
    // yellow.
    p.drawLine(QPointF(5, 8), QPointF(28, 19));
    p.setPen(QPen(QColor(255, 230, 0), 2));
    p.drawLine(QPointF(5, 8), QPointF(28, 19));
}

void Scale(QPainter& p) {
    p.setPen(QPen(QColor(0, 90, 100), 1.2));
    p.setBrush(QColor(0, 220, 230));
    p.drawRoundedRect(QRectF(2.5, 4, 27, 25), 4, 4);
    // Dial, ticks and pointer.
    const QPointF c(16, 14);
    const double r = 8;
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0, 90, 100), 1));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(0, 0, 210), 1.1));
    for (int i = 0; i <= 8; ++i) {
        // Nine ticks run from pi to 2 pi; with y growing downwards that is the upper half circle,
        // from left over the top to right. For i = 0 the direction is (-1, 0), a tick from x =
        // 10.8 to 8.8; for i = 4 it is straight up.
        const double a = std::numbers::pi * (1.0 + i / 8.0);
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c + d * (r - 2.8), c + d * (r - 0.8));
    }
    p.setPen(QPen(QColor(230, 0, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(3.5, -5.8));
    // Without a pen the hub has no outline, and neither have the foot pads below, which keep this
    // setting.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 0, 0));
    p.drawEllipse(c, 1.3, 1.3);
    // Foot pads.
    p.setBrush(QColor(0, 150, 160));
    p.drawRoundedRect(QRectF(6, 24, 8, 2.5), 1, 1);
    p.drawRoundedRect(QRectF(18, 24, 8, 2.5), 1, 1);
}

void Question(QPainter& p) {
    QPainterPath q;
    QFont font("Liberation Serif");
    font.setBold(true);
    font.setPixelSize(28);
    // The glyph becomes a path so that it can be outlined and filled, and its measured bounds are
    // centred on (16, 16), whatever font is found. The pixel size counts grid units, as the
    // painter scales the path.
    q.addText(0, 0, font, "?");
    const QRectF b = q.boundingRect();
    q.translate(16 - b.center().x(), 16 - b.center().y());
    p.setPen(QPen(QColor(90, 70, 0), 1.2));
    p.setBrush(QColor(255, 220, 0));
    p.drawPath(q);
}

}  // namespace

// Pen widths scale with the grid too: in a 16 x 16 box the factor is 0.5 and a 1.2 pen becomes
// 0.6. A box that is not square stretches the picture; an index outside 0 to 7 draws nothing.
void DrawToolPicture(QPainter& painter, int index, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 32.0, box.height() / 32.0);
    switch (index) {
        case 0: NewPage(painter); break;
        case 1: OpenFolder(painter); break;
        case 2: Diskette(painter); break;
        case 3: WritingHand(painter); break;
        case 4: LineChart(painter); break;
        case 5: BarChart(painter); break;
        case 6: Scale(painter); break;
        case 7: Question(painter); break;
        default: break;
    }
    painter.restore();
}

QPixmap ToolPixmap(int index, int logicalSize, qreal devicePixelRatio) {
    // Rounded up to whole pixels: 22 at a ratio of 1.25 is 27.5, hence 28.
    const int side = static_cast<int>(std::ceil(logicalSize * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        DrawToolPicture(p, index, QRectF(0, 0, side, side));
    }
    // Set after painting, because the box above is in real pixels; set earlier, the ratio would
    // scale the drawing a second time.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

namespace {

// Draws the picture at whatever size is asked for, when it is asked for:
// crisp at any density, and nothing is rendered at start-up.
class PictureIconEngine : public QIconEngine {
public:
    explicit PictureIconEngine(int index) : index_(index) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        DrawToolPicture(*painter, index_, QRectF(rect));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // A square of the longer side: 16 x 24 gives 24 x 24.
        return ToolPixmap(index_, std::max(size.width(), size.height()), 1.0);
    }
    QIconEngine* clone() const override { return new PictureIconEngine(index_); }

private:
    int index_;
};

}  // namespace

// QIcon takes ownership of the engine; 6 is the scale in DrawToolPicture's switch.
QIcon ScaleIcon() { return QIcon(new PictureIconEngine(6)); }

QIcon AppIcon() { return ScaleIcon(); }

}  // namespace pondrel
