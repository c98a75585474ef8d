// The canvas widget's life and its drawing primitives: the painter kept open
// on the picture, the mapping from canvas units to device pixels, lines,
// boxes, fills, points, circles, clearing, and the picture itself. Texts are
// in canvas_text.cpp, the placed controls in canvas_controls.cpp, and what
// reaches the screen and when in canvas_to_screen.cpp.
#include "draw/canvas_widget.h"

#include "draw/qt_colour.h"
#include "draw/qt_pen_style.h"
#include "draw/upright_lines.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

void (*&MadeHook())(CanvasWidget&) {
    static void (*hook)(CanvasWidget&) = nullptr;
    return hook;
}

}  // namespace

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("canvas");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    if (MadeHook() != nullptr) MadeHook()(*this);
}

void CanvasWidget::SetMadeHook(void (*hook)(CanvasWidget&)) { MadeHook() = hook; }

CanvasWidget::~CanvasWidget() {
    // The children outlive this object's members (QWidget deletes them
    // later): stop their destroyed() handlers from touching the maps.
    for (auto& [control, rect] : placed_) disconnect(control, &QObject::destroyed, this, nullptr);
    for (auto& [control, on] : canvasFont_) disconnect(control, &QObject::destroyed, this, nullptr);
    EndPainting();
}

// One painter stays open on the image while drawing calls arrive and is
// closed before the image is shown, so a plot of many segments costs one
// begin/end instead of one per call.
QPainter& CanvasWidget::Painter() {
    if (!painter_) {
        Realize();
        clean_ = false;  // something is drawn
        painter_ = std::make_unique<QPainter>(&image_);
        if (strips_) painter_->setClipRegion(*strips_);
    }
    return *painter_;
}

void CanvasWidget::EndPainting() {
    FlushLines();
    ClosePainter();
}

// Before pixels are written straight into the picture.
void CanvasWidget::ClosePainter() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

// Only the part of the widget that drawing touched is copied to the screen;
// a moved highlight then costs a small copy, not the whole window.
QRect CanvasWidget::Touched(const QRectF& deviceRect) const { return TouchedF(deviceRect).toAlignedRect(); }

// The pen's width (patterned pens are one pixel) and the smoothed rim.
QRectF CanvasWidget::TouchedF(const QRectF& deviceRect) const {
    const double margin = std::max(1, drawWidth_) + 2.0;
    return deviceRect.normalized().adjusted(-margin, -margin, margin, margin);
}

// Line segments of one colour and pen (a plot's data line, the goal plot's
// bars) are collected and drawn in one call each for the straight and the
// slanted ones: far cheaper than one painter call per segment. Within one
// colour the order of drawing does not show.
void CanvasWidget::AddSegment(const QLineF& segment, Rgb colour, bool solid) {
    const int style = solid ? 0 : drawStyle_;
    if (OutsideStrips(QRectF(segment.p1(), segment.p2()))) return;
    if (!(straight_.isEmpty() && slanted_.isEmpty()) && (segmentColour_ != colour || segmentStyle_ != style))
        FlushLines();
    segmentColour_ = colour;
    segmentStyle_ = style;
    if (segment.x1() == segment.x2() || segment.y1() == segment.y2()) straight_.append(segment);
    else slanted_.append(segment);
}

void CanvasWidget::FlushLines() {
    if (straight_.isEmpty() && slanted_.isEmpty()) return;
    QVector<QLineF> straight, slanted;
    straight.swap(straight_);
    slanted.swap(slanted_);
    QPen pen = MakePen(segmentColour_);
    if (segmentStyle_ == 0) pen.setStyle(Qt::SolidLine);
    // The union of the segments' rectangles (a point has none), from their
    // extremes: a plot's data line has a segment a day.
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const QVector<QLineF>* lines : {&straight, &slanted})
        for (const QLineF& l : *lines) {
            if (l.x1() == l.x2() && l.y1() == l.y2()) continue;
            left = std::min({left, l.x1(), l.x2()});
            right = std::max({right, l.x1(), l.x2()});
            top = std::min({top, l.y1(), l.y2()});
            bottom = std::max({bottom, l.y1(), l.y2()});
        }
    const QRectF bounds = left <= right ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
    if (!straight.isEmpty()) {
        if (segmentStyle_ == 0) {
            FillUpright(straight, pen.widthF(), pen.color().rgb());
        } else {
            QPainter& p = Painter();
            p.setPen(pen);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.drawLines(straight);
        }
    }
    if (!slanted.isEmpty()) {
        QPainter& p = Painter();
        p.setPen(pen);
        p.setRenderHint(QPainter::Antialiasing, true);
        if (!strips_ || segmentStyle_ != 0) {
            p.drawLines(slanted);
        } else {
            // Strip by strip, each line where it passes: under a clip of many
            // pieces a long line is walked and blended in full.
            QVector<QLineF> here;
            for (const QRect& piece : *strips_) {
                const QRectF area(piece);
                here.clear();
                for (const QLineF& l : slanted)
                    if (TouchedF(QRectF(l.p1(), l.p2())).intersects(area)) here.append(l);
                if (here.isEmpty()) continue;
                p.setClipRect(piece);
                p.drawLines(here);
            }
            p.setClipRegion(*strips_);
        }
    }
    Dirty(bounds.adjusted(-pen.widthF(), -pen.widthF(), pen.widthF(), pen.widthF()));
    // Their room serves the next segments: a plot's data line would grow
    // it anew, copy by copy, on every paint.
    straight.clear();
    slanted.clear();
    if (straight_.isEmpty()) straight_.swap(straight);
    if (slanted_.isEmpty()) slanted_.swap(slanted);
}

// Solid upright lines go straight into the picture (see upright_lines.h).
void CanvasWidget::FillUpright(const QVector<QLineF>& lines, double penWidth, QRgb colour) {
    ClosePainter();
    Realize();
    clean_ = false;
    const double dpr = image_.devicePixelRatio();
    // The strips in the image's pixels, scaled once: a goal plot's cursor
    // move fills a thousand bars through them.
    QVector<QRect> within;
    if (strips_) {
        for (const QRect& c : *strips_)
            within.append(QRectF(c.x() * dpr, c.y() * dpr, c.width() * dpr, c.height() * dpr).toAlignedRect());
    } else {
        within.append(image_.rect());
    }
    FillUprightLines(image_, within, lines, penWidth, colour);
}

const QImage& CanvasWidget::Image() {
    FlushLines();
    Realize();
    return image_;
}

// The picture is made when something is first drawn or shown at a size, so
// the resizes of start-up make it once; the old one is freed first, so two
// never live at once, and the new one takes its memory (see picture_store.h).
void CanvasWidget::MakeImage() {
    EndPainting();
    image_ = QImage();
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size().expandedTo(QSize(1, 1))) * dpr).toSize();
    image_ = pictures_.Make(pixels);
    image_.setDevicePixelRatio(dpr);
    image_.fill(ToQColor(back_));
    clean_ = true;
    cleanColour_ = back_;
    texts_.Clear();
}

// A clear canvas has no picture: it is shown as its colour, and the picture
// is made (in memory kept from the last one) when something is drawn.
void CanvasWidget::Realize() {
    if (image_.isNull()) MakeImage();
}

double CanvasWidget::Sx(double x) const { return x * width() / kUnitsX; }
double CanvasWidget::Sy(double y) const { return y * height() / kUnitsY; }

QPen CanvasWidget::MakePen(Rgb colour) const {
    // Pen widths are device pixels (1 or 2); patterned lines are always one
    // pixel wide. A cosmetic pen also takes the painter's fast path.
    QPen pen(ToQColor(colour));
    pen.setCapStyle(Qt::FlatCap);
    pen.setCosmetic(true);
    pen.setWidth(drawWidth_ > 1 ? drawWidth_ : 1);
    pen.setStyle(drawWidth_ > 1 ? Qt::SolidLine : ToPenStyle(drawStyle_));
    return pen;
}

void CanvasWidget::Line(double x1, double y1, double x2, double y2, Rgb colour) {
    if (tap_ && !OutsideStrips(QRectF(QPointF(Sx(x1), Sy(y1)), QPointF(Sx(x2), Sy(y2)))))
        tap_->Line(x1, y1, x2, y2, colour);
    AddSegment(QLineF(Sx(x1), Sy(y1), Sx(x2), Sy(y2)), colour);
    curX_ = x2;
    curY_ = y2;
}

void CanvasWidget::LineTo(double x2, double y2, Rgb colour) {
    if (tap_ && !OutsideStrips(QRectF(QPointF(Sx(curX_), Sy(curY_)), QPointF(Sx(x2), Sy(y2))))) {
        tap_->SetCurrent(curX_, curY_);
        tap_->LineTo(x2, y2, colour);
    }
    AddSegment(QLineF(Sx(curX_), Sy(curY_), Sx(x2), Sy(y2)), colour);
    curX_ = x2;
    curY_ = y2;
}

QRectF CanvasWidget::DeviceBox(double x1, double y1, double x2, double y2) const {
    const double l = Sx(std::min(x1, x2)), r = Sx(std::max(x1, x2));
    const double t = Sy(std::min(y1, y2)), b = Sy(std::max(y1, y2));
    return QRectF(QPointF(l, t), QPointF(r, b));
}

void CanvasWidget::Box(double x1, double y1, double x2, double y2, Rgb colour) {
    curX_ = x2;
    curY_ = y2;
    if (OutsideStrips(DeviceBox(x1, y1, x2, y2))) return;
    if (tap_) tap_->Box(x1, y1, x2, y2, colour);
    // A frame of at least two cells by one holds texts read together; one
    // drawn in the background colour rubs a frame out.
    if (std::abs(x2 - x1) >= 16 && std::abs(y2 - y1) >= 14)
        texts_.AddFrame({std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)},
                        colour == BackColor());
    FlushLines();
    QPainter& p = Painter();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen = MakePen(colour);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(DeviceBox(x1, y1, x2, y2));
    Dirty(DeviceBox(x1, y1, x2, y2));
}

void CanvasWidget::FillBox(double x1, double y1, double x2, double y2, Rgb colour) {
    if (tap_ && !OutsideStrips(DeviceBox(x1, y1, x2, y2))) tap_->FillBox(x1, y1, x2, y2, colour);
    if (x1 == x2 || y1 == y2) {
        // A box of no width or height is a solid line one pen width wide.
        AddSegment(QLineF(Sx(x1), Sy(y1), Sx(x2), Sy(y2)), colour, true);
        curX_ = x2;
        curY_ = y2;
        return;
    }
    curX_ = x2;
    curY_ = y2;
    if (OutsideStrips(DeviceBox(x1, y1, x2, y2))) return;
    texts_.Cover(x1, y1, x2, y2);
    FlushLines();
    QRectF r = DeviceBox(x1, y1, x2, y2);
    // Never thinner than the pen, centred like a line of that width.
    const double minSide = MakePen(colour).widthF();
    if (r.width() < minSide) r = QRectF(r.center().x() - minSide / 2, r.top(), minSide, r.height());
    if (r.height() < minSide) r = QRectF(r.left(), r.center().y() - minSide / 2, r.width(), minSide);
    // The main display's fill right after a clear, in the same colour,
    // changes no pixel.
    if (!(clean_ && colour == cleanColour_ && !strips_)) FillDevice(r, ToQColor(colour));
    Dirty(r);
}

// A filled device rectangle. Within strips it is filled strip by strip: a
// large rectangle under a clip of many pieces goes through every one of its
// rows, a piece at a time it touches only the pixels it changes.
void CanvasWidget::FillDevice(const QRectF& deviceRect, const QColor& colour) {
    QPainter& p = Painter();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!strips_) {
        p.fillRect(deviceRect, colour);
        return;
    }
    const QRectF t = TouchedF(deviceRect);
    for (const QRect& piece : *strips_) {
        if (!t.intersects(QRectF(piece))) continue;
        p.setClipRect(piece);
        p.fillRect(deviceRect, colour);
    }
    p.setClipRegion(*strips_);
}

void CanvasWidget::PSet(double x, double y, Rgb colour) {
    curX_ = x;
    curY_ = y;
    const double side = MakePen(colour).widthF();
    const QRectF r(Sx(x) - side / 2, Sy(y) - side / 2, side, side);
    if (OutsideStrips(r)) return;
    if (tap_) tap_->PSet(x, y, colour);
    FlushLines();
    Painter().fillRect(r, ToQColor(colour));
    Dirty(r);
}

void CanvasWidget::Circle(double x, double y, double radius, Rgb colour) {
    curX_ = x;
    curY_ = y;
    if (OutsideStrips(QRectF(Sx(x) - Sx(radius), Sy(y) - Sx(radius), 2 * Sx(radius), 2 * Sx(radius)))) return;
    if (tap_) tap_->Circle(x, y, radius, colour);
    FlushLines();
    QPainter& p = Painter();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen = MakePen(colour);
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The radius is in horizontal units; the circle stays round on screen.
    const double r = Sx(radius);
    p.drawEllipse(QPointF(Sx(x), Sy(y)), r, r);
    Dirty(QRectF(Sx(x) - r, Sy(y) - r, 2 * r, 2 * r));
}

void CanvasWidget::SetCurrent(double x, double y) {
    curX_ = x;
    curY_ = y;
}

void CanvasWidget::SetBackColor(Rgb colour) {
    if (tap_) tap_->SetBackColor(colour);
    back_ = colour;
    Cls();
    RequestPaint();
}

void CanvasWidget::Cls() {
    curX_ = 0;
    curY_ = 0;
    if (strips_) {
        FlushLines();
        FillDevice(QRectF(strips_->boundingRect()), ToQColor(back_));
        texts_.Clear();  // only what lies in the strips
        return;
    }
    if (tap_) tap_->Cls();
    EndPainting();
    // Made again, filled, when something is next drawn: leaving a panel
    // clears the canvas more than once, the main display draws nothing on
    // it, and a new size needs a new picture anyway.
    image_ = QImage();
    clean_ = true;
    cleanColour_ = back_;
    texts_.Clear();
    Dirty(QRectF(rect()));
}

void CanvasWidget::SetDrawWidth(int pixels) {
    if (tap_) tap_->SetDrawWidth(pixels);
    FlushLines();
    drawWidth_ = std::max(1, pixels);
}

void CanvasWidget::SetDrawStyle(int style) {
    if (tap_) tap_->SetDrawStyle(style);
    FlushLines();
    drawStyle_ = style;
}

void CanvasWidget::SetHourglass(bool busy) {
    if (tap_) tap_->SetHourglass(busy);
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

QPointF CanvasWidget::ToLogical(const QPointF& devicePoint) const {
    return QPointF(devicePoint.x() * kUnitsX / std::max(1, width()), devicePoint.y() * kUnitsY / std::max(1, height()));
}

QRectF CanvasWidget::ToDevice(const QRectF& canvasRect) const {
    return QRectF(Sx(canvasRect.x()), Sy(canvasRect.y()), Sx(canvasRect.width()), Sy(canvasRect.height()));
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
    fontNow_ = nullptr;
    if (size() != sized_.size) {
        std::swap(sized_, otherSize_);
        if (sized_.size != size()) {
            sized_.Clear();
            sized_.size = size();
        }
    }
    EndPainting();
    image_ = QImage();  // made anew at the new size when next needed
    clean_ = true;
    cleanColour_ = back_;
    texts_.Clear();
    Relayout();
    emit resized();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(ToLogical(event->position()), event->button());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent*) { emit mouseMoved(); }

}  // namespace pondrel
