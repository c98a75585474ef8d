#include "canvas_widget.h"

#include "canvas_accessible.h"
#include "canvas_scroll_bar.h"
#include "qt_pen_style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sys/mman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pondrel {

namespace {

constexpr double kUnitsX = 640.0;
constexpr double kUnitsY = 350.0;

QColor ToQColor(Rgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Above this size Qt fills glyphs as outlines, smoothed at the fraction of a
// pixel they stand on (the same limit as Qt's). Raising Qt's limit
// (QT_MAX_CACHED_GLYPH_SIZE) is no way round it: Qt 6.4 then draws no glyph
// above 64 pixels at all.
bool FromGlyphCache(const QFont& font) {
    // Read once, as Qt reads it: an editor move asks on every scroll.
    static const int maxCached = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    return font.pixelSize() <= (maxCached > 0 ? std::min(maxCached, 64) : 64);
}

}  // namespace

// The picture's memory, mapped for itself: it goes back to the system the
// moment it is freed. From the heap, the allocator would keep a freed
// picture's pages for the next one of a similar size, and the canvas
// alternates between two sizes (with and without the menu bar): the process
// would hold two pictures.
struct PictureMemory {
    void* address = nullptr;
    std::size_t bytes = 0;
    PictureMemory(const PictureMemory&) = delete;
    PictureMemory& operator=(const PictureMemory&) = delete;
    explicit PictureMemory(std::size_t size)
        : address(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)),
          bytes(address == MAP_FAILED ? 0 : size) {
        if (address == MAP_FAILED) address = nullptr;
    }
    ~PictureMemory() {
        if (address != nullptr) munmap(address, bytes);
    }
};

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("canvas");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    InstallCanvasAccessibility(*this);
    texts_.SetChanged([this] { QueueCanvasTextsChanged(*this, texts_.notifyQueued); });
}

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
QRect CanvasWidget::Touched(const QRectF& deviceRect) const {
    return TouchedF(deviceRect).toAlignedRect();
}

// The pen's width (patterned pens are one pixel) and the smoothed rim.
QRectF CanvasWidget::TouchedF(const QRectF& deviceRect) const {
    const double margin = std::max(1, drawWidth_) + 2.0;
    return deviceRect.normalized().adjusted(-margin, -margin, margin, margin);
}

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
        QMetaObject::invokeMethod(this, [this] { FlushDirty(false); }, Qt::QueuedConnection);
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

void CanvasWidget::MarkDirty(const QRect& r) {
    if (dirty_.isEmpty())
        QMetaObject::invokeMethod(this, [this] { FlushDirty(false); }, Qt::QueuedConnection);
    dirty_ += r;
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
    if (now)
        repaint(r);
    else
        update(r);
}

void CanvasWidget::FlushNow() { FlushDirty(true); }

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
    if (segment.x1() == segment.x2() || segment.y1() == segment.y2())
        straight_.append(segment);
    else
        slanted_.append(segment);
}

// Also draws a fill held back (see HoldFill): it came before the segments.
void CanvasWidget::FlushLines() {
    DrawHeldFill();
    if (straight_.isEmpty() && slanted_.isEmpty()) return;
    QVector<QLineF> straight, slanted;
    straight.swap(straight_);
    slanted.swap(slanted_);
    if (unseen_) {
        // Drawn only for its texts: lines leave none of their pixels, only
        // the smoothing they leave set, which a text's stamp notes.
        Painter().setRenderHint(QPainter::Antialiasing, !slanted.isEmpty());
        return;
    }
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

// Solid upright lines written straight into the picture: a goal plot draws
// one bar per recorded day on every cursor move, and a painter call per bar
// costs more than the bar's pixels.
void CanvasWidget::FillUpright(const QVector<QLineF>& lines, double penWidth, QRgb colour) {
    ClosePainter();
    Realize();
    clean_ = false;
    const double dpr = image_.devicePixelRatio();
    const int w = image_.width(), h = image_.height();
    auto* bits = reinterpret_cast<QRgb*>(image_.bits());
    const qsizetype stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRgb pixel = 0xFF000000u | colour;
    // The strips in the image's pixels, scaled once: a goal plot's cursor
    // move fills a thousand bars through them.
    QVector<QRect> within;
    if (strips_) {
        for (const QRect& c : *strips_)
            within.append(QRectF(c.x() * dpr, c.y() * dpr, c.width() * dpr, c.height() * dpr).toAlignedRect());
    } else {
        within.append(QRect(0, 0, w, h));
    }
    auto fill = [&](double l, double t, double r, double b) {
        // Pixels whose centres lie in the rectangle, at least one each way.
        int x0 = static_cast<int>(std::floor(l * dpr + 0.5)), x1 = static_cast<int>(std::floor(r * dpr + 0.5));
        int y0 = static_cast<int>(std::floor(t * dpr + 0.5)), y1 = static_cast<int>(std::floor(b * dpr + 0.5));
        if (x1 <= x0) x1 = x0 + 1;
        if (y1 <= y0) y1 = y0 + 1;
        for (const QRect& scaled : within) {
            const int cx0 = std::max(x0, scaled.left()), cx1 = std::min(x1, scaled.right() + 1);
            const int cy0 = std::max(y0, scaled.top()), cy1 = std::min(y1, scaled.bottom() + 1);
            if (cx0 >= cx1 || cy0 >= cy1) continue;  // most bars miss most strips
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
        const QRectF r = QRectF(line.p1(), line.p2()).normalized();
        if (r.width() < penWidth)  // upright: the pen's width across, both end points included
            fill(r.center().x() - penWidth / 2, r.top(), r.center().x() + penWidth / 2, r.bottom() + 1);
        else
            fill(r.left(), r.center().y() - penWidth / 2, r.right() + 1, r.center().y() + penWidth / 2);
    }
}

const QImage& CanvasWidget::Image() {
    FlushLines();
    Realize();
    return image_;
}

// The picture is made when something is first drawn or shown at a size, so
// the resizes of start-up make it once; the old one is freed first, so two
// never live at once.
void CanvasWidget::MakeImage() {
    EndPainting();
    image_ = QImage();
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size().expandedTo(QSize(1, 1))) * dpr).toSize();
    const qsizetype stride = static_cast<qsizetype>(pixels.width()) * 4;
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(pixels.height());
    // The memory of the last picture serves again when it is large enough
    // and no copy of that picture is still about: opening and closing a
    // panel then costs no new memory.
    if (!memory_ || memory_.use_count() > 1 || memory_->bytes < bytes) {
        memory_.reset();
        memory_ = std::make_shared<PictureMemory>(bytes);
    }
    if (memory_->bytes >= bytes) {
        image_ = QImage(
            static_cast<uchar*>(memory_->address), pixels.width(), pixels.height(), stride, QImage::Format_RGB32,
            [](void* holder) { delete static_cast<std::shared_ptr<PictureMemory>*>(holder); },
            new std::shared_ptr<PictureMemory>(memory_));
    } else {
        memory_.reset();
        image_ = QImage(pixels, QImage::Format_RGB32);
    }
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
    // Segments drawn before it, not a fill held back: this fill may cover it.
    if (!(straight_.isEmpty() && slanted_.isEmpty())) FlushLines();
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

#if defined(__SSE2__)
namespace {

// On a picture of more than 16 MB (3840 x 2160 is 33 MB), which with the
// screen's copy of it no longer stays in a cache of a few tens of megabytes,
// fills of more than 4 MB bypass the cache: a normal store first reads from
// memory the pixels it overwrites.
constexpr qint64 kStreamedPicture = qint64{1} << 22, kStreamedFill = qint64{1} << 20;  // pixels
constexpr qint64 kStreamedCopy = qint64{1} << 16;  // pixels

void StreamFill(QImage& image, const QRect& pixels, QRgb pixel) {
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        QRgb* at = bits + y * stride + pixels.left();
        int n = pixels.width();
        for (; n > 0 && (reinterpret_cast<std::uintptr_t>(at) & 15) != 0; --n) *at++ = pixel;
        for (; n >= 4; n -= 4, at += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(at), four);
        for (; n > 0; --n) *at++ = pixel;
    }
    _mm_sfence();
}

bool Streamed(const QImage& picture) { return static_cast<qint64>(picture.width()) * picture.height() > kStreamedPicture; }

// Rows of `from` into `to`, `by` pixels further, past the cache.
void StreamCopy(const QImage& from, const QRect& rect, QImage& to, QPoint by) {
    const uchar* source = from.constBits();
    uchar* target = to.bits();
    const qsizetype sourceStride = from.bytesPerLine(), targetStride = to.bytesPerLine();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source + y * sourceStride) + rect.left();
        auto* at = reinterpret_cast<QRgb*>(target + (y + by.y()) * targetStride) + rect.left() + by.x();
        int n = rect.width();
        for (; n > 0 && (reinterpret_cast<std::uintptr_t>(at) & 15) != 0; --n) *at++ = *in++;
        for (; n >= 4; n -= 4, at += 4, in += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
        for (; n > 0; --n) *at++ = *in++;
    }
    _mm_sfence();
}

}  // namespace
#endif

// A filled device rectangle. Within strips it is filled strip by strip: a
// large rectangle under a clip of many pieces goes through every one of its
// rows, a piece at a time it touches only the pixels it changes.
void CanvasWidget::FillDevice(const QRectF& r, const QColor& colour) {
    if (!strips_) {
        Realize();
        HoldFill(r, colour.rgb());
        return;
    }
    QPainter& p = Painter();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF t = TouchedF(r);
    for (const QRect& piece : *strips_) {
        if (!t.intersects(QRectF(piece))) continue;
        p.setClipRect(piece);
        p.fillRect(r, colour);
    }
    p.setClipRegion(*strips_);
}

// The picture's pixels an unsmoothed fill of the device rectangle covers:
// the raster engine maps the rectangle to the picture's pixels and rounds
// each edge to the nearest pixel boundary.
QRect CanvasWidget::FillPixels(const QRectF& deviceRect) const {
    const qreal dpr = image_.devicePixelRatio();
    const QRectF m = dpr == 1.0 ? deviceRect : QTransform::fromScale(dpr, dpr).mapRect(deviceRect);
    int x1 = qRound(m.x()), y1 = qRound(m.y()), x2 = qRound(m.right()), y2 = qRound(m.bottom());
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    return QRect(x1, y1, x2 - x1, y2 - y1) & image_.rect();
}

// A fill waits for the next drawing call: when that is a fill too, the
// pixels it covers are left to it. A box over its shadow then costs the
// shadow's visible edges, not the whole shadow filled and filled over.
void CanvasWidget::HoldFill(const QRectF& deviceRect, QRgb colour) {
    const QRect pixels = FillPixels(deviceRect);
    if (held_) {
        const HeldFill earlier = *held_;
        held_.reset();
        const QRect covered = earlier.pixels & pixels;
        if (covered.isEmpty()) {
            WriteFill(earlier.rect, earlier.colour);
        } else {
            // What is left of the earlier rectangle: the bands above and
            // below the covered part, and beside it.
            const QRect& a = earlier.pixels;
            const qreal dpr = image_.devicePixelRatio();
            const auto piece = [dpr](QPoint from, QPoint to) {
                const QRect r(from, to);
                return QRectF(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr);
            };
            WriteFill(piece(QPoint(a.left(), a.top()), QPoint(a.right(), covered.top() - 1)), earlier.colour);
            WriteFill(piece(QPoint(a.left(), covered.bottom() + 1), QPoint(a.right(), a.bottom())), earlier.colour);
            WriteFill(piece(QPoint(a.left(), covered.top()), QPoint(covered.left() - 1, covered.bottom())),
                      earlier.colour);
            WriteFill(piece(QPoint(covered.right() + 1, covered.top()), QPoint(a.right(), covered.bottom())),
                      earlier.colour);
        }
    }
    clean_ = false;  // something is drawn
    if (!pixels.isEmpty()) held_ = HeldFill{deviceRect, pixels, colour};
}

void CanvasWidget::DrawHeldFill() {
    if (!held_) return;
    const HeldFill fill = *held_;
    held_.reset();
    WriteFill(fill.rect, fill.colour);
}

void CanvasWidget::WriteFill(const QRectF& deviceRect, QRgb colour) {
    if (deviceRect.isEmpty()) return;
#if defined(__SSE2__)
    const QRect pixels = FillPixels(deviceRect);
    if (static_cast<qint64>(pixels.width()) * pixels.height() > kStreamedFill && Streamed(image_) &&
        image_.format() == QImage::Format_RGB32 && image_.isDetached()) {
        ClosePainter();
        StreamFill(image_, pixels, 0xFF000000u | colour);
        return;
    }
#endif
    QPainter& p = Painter();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(deviceRect, QColor::fromRgb(colour));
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

QFont CanvasWidget::MakeFont(double scale, bool bold) const { return MakeFont(size(), scale, bold); }

QFont CanvasWidget::MakeFont(const QSize& size, double scale, bool bold) {
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    // The window font grows with the window width (12 points on a 640-pixel
    // window), but never beyond what a text cell can hold, so text fits its
    // cells on wide screens too.
    const double byWidth = size.width() / 40.0;
    const double cellHeight = size.height() * 14.0 / kUnitsY;
    const double pixels = std::max(4.0, std::min(byWidth, cellHeight / 1.17) * scale);
    // Never rounded up: a line written for its box fills it to the last
    // unit at the rule's size, and half a pixel more runs into the border.
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(pixels))));
    font.setBold(bold);
    return font;
}

const QFont& CanvasWidget::FontNow() const {
    if (fontNow_ == nullptr) {
        std::unique_ptr<SizedFont>& entry = sized_.fonts[{fontScale_, bold_}];
        if (!entry) {
            QFont font = MakeFont(fontScale_, bold_);
            QFontMetricsF metrics(font, this);
            entry.reset(new SizedFont{std::move(font), metrics, {}, {}, ++lastFontId_});
        }
        fontNow_ = entry.get();
    }
    return fontNow_->font;
}

const QFontMetricsF& CanvasWidget::MetricsNow() const {
    FontNow();
    return fontNow_->metrics;
}

int CanvasWidget::FontTag() const {
    FontNow();
    return fontNow_->id;
}

// A redraw measures the same few texts again and again (axis labels, dates).
double CanvasWidget::Advance(const QString& text) const {
    FontNow();
    auto& advances = fontNow_->advances;
    const auto found = advances.find(text);
    if (found != advances.end()) return found->second;
    if (advances.size() > 512) advances.clear();
    return advances[text] = fontNow_->metrics.horizontalAdvance(text);
}

QFont CanvasWidget::CanvasFont() const { return MakeFont(1.0, false); }

bool CanvasWidget::PrepareGlyphs(const QSize& size, int font) {
    // The canvas font, its bold and the buttons' captions.
    const std::pair<double, bool> fonts[] = {{1.0, false}, {1.0, true}, {0.8, true}};
    constexpr int kFonts = static_cast<int>(std::size(fonts));
    if (size.isEmpty() || font < 0 || font >= kFonts) return false;
    if (font == 0) prepared_.clear();
    const QFont f = MakeFont(size, fonts[font].first, fonts[font].second);
    // Qt keeps no glyphs it fills as outlines: there is nothing to prepare.
    if (!FromGlyphCache(f)) return font + 1 < kFonts;
    QString glyphs;
    for (char16_t c = 0x21; c < 0x7F; ++c) glyphs += QChar(c);
    const QFontMetricsF metrics(f, this);
    QImage scratch(static_cast<int>(std::ceil(metrics.horizontalAdvance(glyphs))) + 8,
                   static_cast<int>(std::ceil(metrics.height())) + 8, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    QPainter p(&scratch);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::black);
    p.setFont(f);
    // Glyphs are cached for each quarter pixel they may start at.
    for (int quarter = 0; quarter < 4; ++quarter)
        p.drawText(QPointF(quarter * 0.25, metrics.ascent() + 1), glyphs);
    prepared_.push_back(f);
    return font + 1 < kFonts;
}

bool CanvasWidget::TextsFromGlyphCache(const QSize& size) { return FromGlyphCache(MakeFont(size, 1.0, false)); }

void CanvasWidget::MakeUnseen(const QSize& size, CanvasWidget& shown) {
    unseen_ = true;
    // The memory of the shown canvas's picture, while it shows none: a new
    // picture's pages would cost more than drawing it.
    if (shown.image_.isNull()) memory_ = std::move(shown.memory_);
    texts_.SetChanged({});
    // Never shown, the widget would get its resize event only when shown.
    const QSize old = this->size();
    resize(size);
    QResizeEvent event(size, old);
    QCoreApplication::sendEvent(this, &event);
    sized_.stamps.SetEager(true);
}

void CanvasWidget::AdoptTexts(CanvasWidget& unseen) {
    unseen.EndPainting();
    unseen.image_ = QImage();
    if (!memory_) memory_ = std::move(unseen.memory_);
    SizeTexts& from = unseen.sized_;
    // Fonts measure alike, and stamps are made, only on alike devices.
    if (!unseen.unseen_ || from.size.isEmpty() || unseen.logicalDpiY() != logicalDpiY() ||
        unseen.devicePixelRatioF() != devicePixelRatioF())
        return;
    SizeTexts& to = from.size == sized_.size ? sized_ : otherSize_;
    if (to.size != from.size) {
        to.Clear();
        to.size = from.size;
    }
    for (auto& [key, font] : from.fonts) {
        std::unique_ptr<SizedFont>& mine = to.fonts[key];
        if (!mine) mine.reset(new SizedFont{font->font, font->metrics, {}, {}, ++lastFontId_});
        mine->advances.merge(font->advances);
        mine->inks.merge(font->inks);
    }
    to.stamps.Merge(std::move(from.stamps));
}

// Every canvas text is drawn here.
void CanvasWidget::Print(const std::string& text, Rgb colour) {
    const QString s = QString::fromStdString(text);
    const QFontMetricsF& fm = MetricsNow();
    const double advance = Advance(s);
    const QRectF bounds(Sx(curX_), Sy(curY_), advance + fm.maxWidth(), fm.height());
    if (!OutsideStrips(bounds)) {
        if (tap_) {
            tap_->SetCurrent(curX_, curY_);
            tap_->Print(text, colour);
        }
        FlushLines();
        if (!s.isEmpty()) {
            DrawText(s, QPointF(Sx(curX_), Sy(curY_) + fm.ascent()), colour, advance);
            Dirty(bounds);
        }
        texts_.Add(text, {curX_, curY_, advance * kUnitsX / std::max(1, width()),
                          fm.height() * kUnitsY / std::max(1, height())}, bold_, FontTag());
    }
    curX_ += advance * kUnitsX / std::max(1, width());
}

// A text lands on a plain background where it was before far more often
// than not: then its stamp is copied (see TextStamps). Under strips, at a
// device pixel ratio other than 1 or over a picture shared with a copy it is
// always drawn.
void CanvasWidget::DrawText(const QString& s, const QPointF& baseline, Rgb colour, double advance) {
    QPainter& p = Painter();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const auto draw = [this, &s, colour](QPainter& painter, const QPointF& at) {
        painter.setFont(FontNow());
        painter.setPen(ToQColor(colour));
        painter.drawText(at, s);
    };
    if (stampTexts_ && !strips_ && image_.devicePixelRatio() == 1.0 && image_.isDetached() &&
        p.transform().isIdentity()) {
        const QFontMetricsF& fm = MetricsNow();
        TextStamps::Placement at;
        at.x = static_cast<int>(std::floor(baseline.x()));
        at.y = static_cast<int>(std::floor(baseline.y()));
        at.layout = QRect(QPoint(-1, -static_cast<int>(std::ceil(fm.ascent())) - 1),
                          QPoint(static_cast<int>(std::ceil(advance)) + 1, static_cast<int>(std::ceil(fm.descent())) + 1));
        const QPoint probe(std::clamp(at.x, 0, image_.width() - 1), std::clamp(at.y - 1, 0, image_.height() - 1));
        const TextStamps::Key key{s, fontScale_, bold_, 0xFF000000u | colour, image_.pixel(probe),
                                  baseline.x() - at.x, baseline.y() - at.y, static_cast<int>(p.renderHints())};
        if (sized_.stamps.Stamp(image_, key, at, draw)) return;
    }
    draw(p, baseline);
}

double CanvasWidget::TextWidth(const std::string& text) {
    return Advance(QString::fromStdString(text)) * kUnitsX / std::max(1, width());
}

double CanvasWidget::TextHeight(const std::string&) {
    const QFontMetricsF& fm = MetricsNow();
    return fm.height() * kUnitsY / std::max(1, height());
}

void CanvasWidget::SetBold(bool bold) {
    if (tap_) tap_->SetBold(bold);
    if (bold != bold_) fontNow_ = nullptr;
    bold_ = bold;
}

void CanvasWidget::SetFontScale(double scale) {
    if (tap_) tap_->SetFontScale(scale);
    if (scale != fontScale_) {
        fontNow_ = nullptr;
        // The readout's fitted scales are many; the few fonts of a paint stay.
        if (sized_.fonts.size() > 16) sized_.Clear();
    }
    fontScale_ = scale;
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

namespace {

// The pixel row of the baseline of a text drawn at device height y >= 0: Qt
// takes the position in 64ths of a pixel, cut off, and rounds that.
int BaselineRow(double y) { return (static_cast<int>(y * 64.0) + 32) >> 6; }

// The first and last of n pixels where two lines differ (first > last when
// they do not), compared eight pixels at a time where they agree.
std::pair<int, int> DifferingSpan(const QRgb* a, const QRgb* b, int n) {
    constexpr int kBlock = 8;
    const auto same = [a, b](int at) {
        QRgb d = 0;
        for (int k = 0; k < kBlock; ++k) d |= a[at + k] ^ b[at + k];
        return d == 0;
    };
    int first = 0;
    while (first + kBlock <= n && same(first)) first += kBlock;
    while (first < n && a[first] == b[first]) ++first;
    if (first == n) return {1, 0};
    int last = n - 1;
    while (last - kBlock + 1 > first && same(last - kBlock + 1)) last -= kBlock;
    while (a[last] == b[last]) --last;
    return {first, last};
}

// Where one row's texts are and will be, overlapping ones joined, each
// with whether it holds just one text now and the same text to come there.
template <class Ink>
std::vector<std::pair<QRect, bool>> JoinOverlapping(std::vector<Ink> inks) {
    std::sort(inks.begin(), inks.end(), [](const Ink& a, const Ink& b) { return a.rect.left() < b.rect.left(); });
    std::vector<std::pair<QRect, bool>> joined;
    std::vector<const Ink*> group;
    const auto close = [&] {
        if (group.empty()) return;
        QRect r;
        for (const Ink* i : group) r |= i->rect;
        const bool same = group.size() == 2 && group[0]->row != group[1]->row &&
                          group[0]->piece->text == group[1]->piece->text &&
                          group[0]->piece->rect.x == group[1]->piece->rect.x;
        joined.emplace_back(r, same);
        group.clear();
    };
    int right = 0;
    for (const Ink& i : inks) {
        if (!group.empty() && i.rect.left() > right + 1) close();
        right = group.empty() ? i.rect.right() : std::max(right, i.rect.right());
        group.push_back(&i);
    }
    close();
    return joined;
}

}  // namespace

QRect CanvasWidget::InkOf(const std::string& text, double x, double y) const {
    FontNow();
    SizedFont& f = *fontNow_;
    auto found = f.inks.find(text);
    if (found == f.inks.end()) {
        if (f.inks.size() > 1024) f.inks.clear();
        found = f.inks.emplace(text, f.metrics.tightBoundingRect(QString::fromStdString(text))).first;
    }
    const QRectF& tight = found->second;
    // A pixel more each way than the outlines' bounds, two across, where
    // the glyphs' placement to a fraction of a pixel and smoothing may reach.
    const double left = Sx(x) + tight.left(), right = Sx(x) + tight.right();
    const int baseline = BaselineRow(Sy(y) + f.metrics.ascent());
    return QRect(QPoint(static_cast<int>(std::floor(left)) - 2, baseline + static_cast<int>(std::floor(tight.top())) - 1),
                 QPoint(static_cast<int>(std::ceil(right)) + 1, baseline + static_cast<int>(std::ceil(tight.bottom()))));
}

bool CanvasWidget::MoveRows(double x1, double top, double x2, double rowHeight, int count, int by) {
    if (tap_) tap_->MoveRows(x1, top, x2, rowHeight, count, by);
    if (by == 0) return true;
    if (strips_ || image_.isNull() || clean_ || count < 2 || std::abs(by) >= count || !(rowHeight > 0) ||
        top < 0 || image_.devicePixelRatio() != 1.0 || image_.format() != QImage::Format_RGB32)
        return false;
    if (!FromGlyphCache(FontNow())) return false;
    // It reads where the texts stand from the texts kept for screen readers.
    if (!CanvasTexts::Kept()) return false;
    EndPainting();

    // Each row's pixel rows start at its edge (rounded as a fill rounds it);
    // its texts stand on its baseline.
    std::vector<int> edge(static_cast<std::size_t>(count) + 1), baseline(static_cast<std::size_t>(count));
    const double ascent = MetricsNow().ascent();
    for (int k = 0; k <= count; ++k) edge[k] = qRound(Sy(top + k * rowHeight));
    for (int k = 0; k < count; ++k) baseline[k] = BaselineRow(Sy(top + k * rowHeight) + ascent);
    const int left = static_cast<int>(std::floor(Sx(x1))), right = static_cast<int>(std::ceil(Sx(x2)));
    const QRect area(QPoint(left, edge[0]), QPoint(right - 1, edge[count] - 1));
    const CanvasRect rows{x1, top, x2 - x1, count * rowHeight};

    // Every text that may have pixels there must be a row's text, with its
    // pixels between the rows' sides, below the first pixel row of its row
    // and above the next row's first, both where it is and where it goes:
    // then each row's first pixel row is background, and the rest of the
    // area is background except where the texts are.
    struct Ink {
        int row;
        QRect rect;
        const CanvasTexts::Piece* piece;
    };
    std::vector<Ink> inks;
    const int font = FontTag();
    auto fits = [&](const QRect& r, int row) { return r.top() > edge[row] && r.bottom() < edge[row + 1]; };
    for (const CanvasTexts::Entry& entry : texts_.Entries()) {
        for (const CanvasTexts::Piece& piece : entry.pieces) {
            const bool inside = rows.Contains(piece.rect.CentreX(), piece.rect.CentreY());
            if (piece.font != font) {
                // Another font: its pixels lie within a text height of its box.
                const QRectF box = ToDevice(QRectF(piece.rect.x, piece.rect.y, piece.rect.w, piece.rect.h));
                if (inside || box.adjusted(-box.height(), -box.height(), box.height(), box.height()).intersects(area))
                    return false;
                continue;
            }
            const QRect ink = InkOf(piece.text, piece.rect.x, piece.rect.y);
            if (!inside && !ink.intersects(area)) continue;
            const int row = static_cast<int>(std::lround((piece.rect.y - top) / rowHeight));
            if (row < 0 || row >= count || piece.rect.y != top + row * rowHeight) return false;
            if (ink.left() < left || ink.right() >= right || !fits(ink, row)) return false;
            const int to = row - by;
            if (to >= 0 && to < count && !fits(ink.translated(0, baseline[to] - baseline[row]), to)) return false;
            inks.push_back({row, ink, &piece});
        }
    }

    // Row by row, in the order that reads every row before it is written:
    // what the row shows now and what it will show, as a copy from the row
    // it comes from, or as background where a row comes into view.
    struct Copy {
        QRect to;
        int fromRow;  // pixel row offset of the source
        bool blank;
    };
    std::vector<Copy> copies;
    for (int n = 0; n < count; ++n) {
        const int row = by > 0 ? n : count - 1 - n;
        const int from = row + by;
        const bool kept = from >= 0 && from < count;
        std::vector<Ink> here;  // row: the row's text now (0) or to come (1)
        for (const Ink& ink : inks) {
            if (ink.row == row) here.push_back({0, ink.rect, ink.piece});
            if (kept && ink.row == from)
                here.push_back({1, ink.rect.translated(0, baseline[row] - baseline[from]), ink.piece});
        }
        for (const auto& [r, same] : JoinOverlapping(here)) {
            if (same) continue;  // the same text in the same place: the same pixels
            const int shift = kept ? baseline[from] - baseline[row] : 0;
            if (kept && (r.top() + shift < edge[from] || r.bottom() + shift >= edge[from + 1])) return false;
            copies.push_back({r, shift, !kept});
        }
    }

    // Only pixels that differ are written and shown: next to each other,
    // most rows' dates differ in a digit or two and their goals not at all.
    auto* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const int blankRow = edge[1];  // the first pixel row of a row: background
    for (const Copy& c : copies) {
        QRect changed;
        for (int y = c.to.top(); y <= c.to.bottom(); ++y) {
            const int source = c.blank ? blankRow : y + c.fromRow;
            auto* to = reinterpret_cast<QRgb*>(bits + y * stride) + c.to.left();
            const auto* from = reinterpret_cast<const QRgb*>(bits + source * stride) + c.to.left();
            const auto [first, last] = DifferingSpan(from, to, c.to.width());
            if (first > last) continue;
            std::memmove(to + first, from + first, static_cast<std::size_t>(last - first + 1) * sizeof(QRgb));
            changed |= QRect(c.to.left() + first, y, last - first + 1, 1);
        }
        if (!changed.isEmpty()) MarkDirty(changed);
    }
    texts_.Shift(rows, -by * rowHeight);
    return true;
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
    if (unseen_) return;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void CanvasWidget::Place(QWidget* control, const QRectF& canvasRect) {
    if (placed_.find(control) == placed_.end())
        connect(control, &QObject::destroyed, this, [this, control] {
            placed_.erase(control);
            canvasFont_.erase(control);
        });
    placed_[control] = canvasRect;
    control->setGeometry(ToDevice(canvasRect).toAlignedRect());
    // Scroll bars on the canvas use the plain Windows look: it suits the
    // panels' flat boxes and repaints several times faster than Fusion's
    // gradients, which matters when a scroll bar moves with every key.
    if (auto* bar = qobject_cast<QScrollBar*>(control)) {
        QStyle* plain = CanvasScrollBarStyle();
        if (plain != nullptr && bar->style() != plain) bar->setStyle(plain);
    }
    // Buttons get a bold caption that grows with the canvas like the rest.
    if (qobject_cast<QAbstractButton*>(control) && canvasFont_.find(control) == canvasFont_.end()) {
        canvasFont_[control] = false;
        control->setFont(ButtonFont());
    }
}

QFont CanvasWidget::ButtonFont() const { return MakeFont(0.8, true); }

void CanvasWidget::UseCanvasFont(QWidget* control) {
    if (canvasFont_.find(control) == canvasFont_.end() && placed_.find(control) == placed_.end())
        connect(control, &QObject::destroyed, this, [this, control] {
            placed_.erase(control);
            canvasFont_.erase(control);
        });
    canvasFont_[control] = true;
    control->setFont(CanvasFont());
}

void CanvasWidget::Relayout() {
    const QFont font = CanvasFont();
    const QFont buttonFont = ButtonFont();
    for (auto& [control, rect] : placed_) control->setGeometry(ToDevice(rect).toAlignedRect());
    for (auto& [control, canvasText] : canvasFont_) control->setFont(canvasText ? font : buttonFont);
}

QPointF CanvasWidget::ToLogical(const QPointF& devicePoint) const {
    return QPointF(devicePoint.x() * kUnitsX / std::max(1, width()),
                   devicePoint.y() * kUnitsY / std::max(1, height()));
}

QRectF CanvasWidget::ToDevice(const QRectF& r) const {
    return QRectF(Sx(r.x()), Sy(r.y()), Sx(r.width()), Sy(r.height()));
}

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
#if defined(__SSE2__)
    // On a picture too large for the cache, large rectangles go into the
    // window's picture past the cache too, when it is a 32-bit image at whole
    // pixels from this one: its pixels are next read by the display, not by
    // this program.
    QPaintDevice* device = p.paintEngine() != nullptr ? p.paintEngine()->paintDevice() : nullptr;
    auto* window = device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const QTransform& toWindow = p.deviceTransform();
    const QPoint by(static_cast<int>(toWindow.dx()), static_cast<int>(toWindow.dy()));
    const bool streamed = window != nullptr && dpr == 1.0 && window->devicePixelRatio() == 1.0 &&
                          image_.format() == QImage::Format_RGB32 &&
                          // opaque: the same pixels in either
                          (window->format() == QImage::Format_RGB32 ||
                           window->format() == QImage::Format_ARGB32_Premultiplied) &&
                          Streamed(image_) && toWindow.type() <= QTransform::TxTranslate && toWindow.dx() == by.x() &&
                          toWindow.dy() == by.y() && window->isDetached();
#endif
    for (const QRect& r : event->region()) {
#if defined(__SSE2__)
        if (streamed && static_cast<qint64>(r.width()) * r.height() > kStreamedCopy) {
            const QRect inside = r & image_.rect() & window->rect().translated(-by);
            if (inside == r) {
                StreamCopy(image_, r, *window, by);
                continue;
            }
        }
#endif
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
