// What of the picture reaches the screen, and when: the pixels drawing
// changed (only those are copied), paint requests queued and run as one,
// the window's paint, and strips.
//
// Strips: a cursor move redraws a plot's calls only where the cursor was
// and will be, and only those pixels are copied. Measured on Xvfb from key
// to pixels, a plot cursor move takes 3.2 ms with strips and 10.8 ms
// without.
#include "draw/canvas_widget.h"

#include "draw/qt_colour.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace pondrel {

bool CanvasWidget::OutsideStrips(const QRectF& deviceRect) const {
    if (!strips_) return false;
    // Most calls of a long redraw lie far from every strip: a test in
    // floating point against the few rectangles settles them.
    // Both rectangles are normalized and never empty (the pen's margin), so
    // overlap is the four comparisons, written out: this runs once for every
    // day of a plot on every cursor move.
    const QRectF t = TouchedF(deviceRect);
    const double l = t.left(), r = t.right(), top = t.top(), b = t.bottom();
    for (const QRectF& s : stripRects_)
        if (l < s.right() && s.left() < r && top < s.bottom() && s.top() < b) return false;
    return true;
}

void CanvasWidget::BeginStrips(const QVector<QRectF>& canvasRects) {
    FlushLines();
    QRegion region;
    stripRects_.clear();
    for (const QRectF& r : canvasRects) {
        const QRect device = Touched(ToDevice(r.normalized()));
        region += device;
        stripRects_.append(QRectF(device));  // fewer than the region's disjoint pieces
    }
    strips_ = region & QRegion(rect());
    std::vector<CanvasRect> clip;
    for (const QRectF& r : canvasRects) {
        const QRectF n = r.normalized();
        clip.push_back({n.x(), n.y(), n.width(), n.height()});
    }
    texts_.SetClip(std::move(clip));
    if (painter_) painter_->setClipRegion(*strips_);
}

void CanvasWidget::EndStrips() {
    if (!strips_) return;
    FlushLines();
    if (dirty_.isEmpty())
        QMetaObject::invokeMethod(
            this, [this] { FlushDirty(false); }, Qt::QueuedConnection);
    // Kept as they are, however many rectangles: their bounding box would
    // be most of the plot.
    dirty_ += *strips_;
    strips_.reset();
    texts_.SetClip({});
    if (painter_) painter_->setClipping(false);
}

void CanvasWidget::Dirty(const QRectF& deviceRect) {
    if (strips_) return;  // the strips as a whole are marked when they end
    MarkDirty(Touched(deviceRect));
}

void CanvasWidget::MarkDirty(const QRect& deviceRect) {
    if (dirty_.isEmpty())
        QMetaObject::invokeMethod(
            this, [this] { FlushDirty(false); }, Qt::QueuedConnection);
    dirty_ += deviceRect;
    // Separate areas are cheaper to copy than their bounding box (a cursor
    // move's strips run across the plot); very many are not worth the
    // bookkeeping.
    if (dirty_.rectCount() > 256) dirty_ = QRegion(dirty_.boundingRect());
}

void CanvasWidget::FlushDirty(bool now) {
    FlushLines();
    if (dirty_.isEmpty()) return;
    const QRegion r = dirty_ & QRegion(rect());
    dirty_ = QRegion();
    if (now) repaint(r);
    else update(r);
}

void CanvasWidget::FlushNow() { FlushDirty(true); }

void CanvasWidget::RequestPaint() {
    if (paintQueued_) return;
    paintQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!paintQueued_) return;  // run at once meanwhile
            paintQueued_ = false;
            emit paintRequested();
        },
        Qt::QueuedConnection);
}

void CanvasWidget::PaintNow() {
    paintQueued_ = false;
    emit paintRequested();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    EndPainting();
    QPainter p(this);
    if (image_.isNull()) {
        for (const QRect& r : event->region()) p.fillRect(r, ToQColor(cleanColour_));
        Shown(event->region());
        return;
    }
    const qreal dpr = image_.devicePixelRatio();
    // Rectangle by rectangle: the bounding box of a cursor move's strips
    // would be most of the plot. Each under a clip of its own rectangle: under
    // the event's clip of many pieces Qt copies row by row as a pattern fill
    // and hands a tall strip to its thread pool, whose wake-ups cost more than
    // the copy; under one rectangle the copy takes its direct path.
    for (const QRect& r : event->region()) {
        p.setClipRect(r);
        p.drawImage(QRectF(r), image_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
    Shown(event->region());
}

// What a paint has put on the screen is no longer waiting to go there. A
// panel's opening resizes the canvas, and the window's own paint of the new
// layout comes before the canvas's queued copy: without this the copy would
// paint the whole panel a second time. Qt leaves out of the paint what lies
// under an opaque control; nothing of the picture shows there, and the
// control's moving or hiding repaints the canvas there anyway.
void CanvasWidget::Shown(const QRegion& painted) {
    if (dirty_.isEmpty()) return;
    QRegion left = (dirty_ & QRegion(rect())) - painted;
    if (!left.isEmpty())
        for (QObject* child : children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control != nullptr && control->isVisible() &&
                (control->testAttribute(Qt::WA_OpaquePaintEvent) ||
                 (control->autoFillBackground() && control->palette().brush(control->backgroundRole()).isOpaque())))
                left -= control->geometry();
        }
    dirty_ = left;
}

}  // namespace pondrel
