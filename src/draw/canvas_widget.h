#pragma once
// The canvas on Qt: one widget over several files, each a job
//   canvas_widget.cpp     its life, the painter, the primitives, the picture
//   canvas_text.cpp       fonts, measuring and drawing texts (with stamps)
//   canvas_controls.cpp   the controls placed on it
//   canvas_to_screen.cpp  what reaches the screen and when (strips, paints)
// and the speed devices it keeps, each behind an interface of its own with
// what it earns: text_stamps.h, picture_store.h, upright_lines.h, and the
// one Qt internal it leans on, glyph_cache.h.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QVector>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "draw/canvas.h"
#include "draw/canvas_texts.h"
#include "draw/picture_store.h"
#include "draw/text_stamps.h"

namespace pondrel {

// The main window's client area: a retained 640 x 350 logical canvas.
// Every drawing call paints at once into an image at device resolution;
// paintEvent only copies that image. Panel controls are children of this
// widget, placed in canvas units and re-laid out on every resize.
class CanvasWidget : public QWidget, public Canvas {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* parent = nullptr);
    ~CanvasWidget() override;

    // Canvas
    void Line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void LineTo(double x2, double y2, Rgb colour) override;
    void Box(double x1, double y1, double x2, double y2, Rgb colour) override;
    void FillBox(double x1, double y1, double x2, double y2, Rgb colour) override;
    void PSet(double x, double y, Rgb colour) override;
    void Circle(double x, double y, double radius, Rgb colour) override;
    void SetCurrent(double x, double y) override;
    double CurrentX() const override { return curX_; }
    double CurrentY() const override { return curY_; }
    void Print(const std::string& text, Rgb colour) override;
    double TextWidth(const std::string& text) override;
    double TextHeight(const std::string& text) override;
    void SetBold(bool bold) override;
    void SetFontScale(double scale) override;
    Rgb BackColor() const override { return back_; }
    void SetBackColor(Rgb colour) override;
    void Cls() override;
    void SetDrawWidth(int pixels) override;
    void SetDrawStyle(int style) override;
    void SetHourglass(bool busy) override;
    void BeginTextBlock() override {
        if (tap_) tap_->BeginTextBlock();
        texts_.BeginBlock();
    }
    void EndTextBlock() override {
        if (tap_) tap_->EndTextBlock();
        texts_.EndBlock();
    }
    void SetTextSelected(bool selected) override { texts_.SetSelecting(selected); }

    // The texts on the canvas now (what screen readers are told).
    const CanvasTexts& DrawnTexts() const { return texts_; }
    CanvasTexts& DrawnTexts() { return texts_; }
    // Called with every canvas made from then on. The screen-reader layer
    // sets it, so the canvas itself knows nothing of that layer.
    static void SetMadeHook(void (*hook)(CanvasWidget&));

    // Places a control at a rectangle in canvas units and keeps it there
    // across resizes. Call again to move it.
    void Place(QWidget* control, const QRectF& canvasRect);
    // Gives a control the canvas font (value boxes, the weight text box).
    void UseCanvasFont(QWidget* control);

    // The canvas font at the current size (regular, scale 1).
    QFont CanvasFont() const;
    // The caption font of buttons placed on the canvas (bold, a little smaller).
    QFont ButtonFont() const;
    QPointF ToLogical(const QPointF& devicePoint) const;
    QRectF ToDevice(const QRectF& canvasRect) const;

    // Queues a paint request; several queued requests run as one.
    void RequestPaint();
    // Runs a paint request now; one already queued is then dropped.
    void PaintNow();

    // Until EndStrips, drawing touches only these rectangles (canvas units):
    // a call whose pixels lie wholly outside them is skipped (and not sent
    // to the tap), the rest is clipped to them, and Cls clears only them.
    // Redrawing a picture's calls in order this way gives exactly the
    // pixels a full redraw would give there, and only they reach the screen.
    void BeginStrips(const QVector<QRectF>& canvasRects);
    void EndStrips();

    // Tests: every drawing call is also sent to `tap` (a recording canvas),
    // with the positions this canvas computed. nullptr stops it.
    void SetTap(Canvas* tap) { tap_ = tap; }

    // Copies what drawing changed to the screen at once (benchmarks);
    // otherwise that happens from the event loop.
    void FlushNow();

    // The retained picture (for screenshots in tests).
    const QImage& Image();

    // Tests: every text drawn by the painter, none copied from a stamp (the
    // plain way, to compare the two).
    void SetTextStamps(bool on) { stampTexts_ = on; }

signals:
    // A queued paint request is due: the window applies its repaint rule.
    void paintRequested();
    // The widget was resized and the image made anew: always redraw.
    void resized();
    void mousePressed(QPointF canvasPoint, Qt::MouseButton button);
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    static constexpr double kUnitsX = 640.0;  // the canvas's logical size
    static constexpr double kUnitsY = 350.0;
    void Relayout();
    const QFont& FontNow() const;
    const QFontMetricsF& MetricsNow() const;
    double Advance(const QString& text) const;  // device pixels, current font
    int FontTag() const;                        // the current font among the canvas's fonts
    QFont MakeFont(double scale, bool bold) const;
    static QFont MakeFont(const QSize& size, double scale, bool bold);
    QPainter& Painter();
    void EndPainting();
    void ClosePainter();  // ends the painter, if one is open
    void MakeImage();
    void Realize();
    double Sx(double x) const;
    double Sy(double y) const;
    QPen MakePen(Rgb colour) const;
    QRectF DeviceBox(double x1, double y1, double x2, double y2) const;
    void Dirty(const QRectF& deviceRect);
    void MarkDirty(const QRect& deviceRect);  // exactly these pixels
    void FlushDirty(bool now);
    void Shown(const QRegion& painted);
    void AddSegment(const QLineF& segment, Rgb colour, bool solid = false);
    void FlushLines();
    void FillUpright(const QVector<QLineF>& lines, double penWidth, QRgb colour);
    // A drawing call whose device bounds are `deviceRect` draws nothing
    // inside the strips.
    bool OutsideStrips(const QRectF& deviceRect) const;
    QRect Touched(const QRectF& deviceRect) const;  // with the pen's reach
    QRectF TouchedF(const QRectF& deviceRect) const;
    void FillDevice(const QRectF& deviceRect, const QColor& colour);
    void DrawText(const QString& text, const QPointF& baseline, Rgb colour, double advance);

    QImage image_;
    std::unique_ptr<QPainter> painter_;   // open while drawing calls arrive
    QRegion dirty_;                       // changed, not yet on the screen
    std::optional<QRegion> strips_;       // device pixels, while BeginStrips holds
    QVector<QRectF> stripRects_;          // the same, for quick tests
    QVector<QLineF> straight_, slanted_;  // segments not yet drawn
    Rgb segmentColour_ = 0;
    int segmentStyle_ = 0;
    // The fonts in use at this size, each with the advances measured in it:
    // a results box switches between bold, regular and a smaller readout
    // font many times a paint, the editor between its list's and its
    // calendar's font on every move.
    struct SizedFont {
        QFont font;
        QFontMetricsF metrics;
        std::unordered_map<QString, double> advances;
        int id = 0;             // never the same for two fonts (drawn texts note it)
        bool outlines = false;  // Qt fills its glyphs as outlines (glyph_cache.h)
    };
    // The fonts of one canvas size and the stamps of their texts.
    struct SizeTexts {
        QSize size;
        std::map<std::pair<double, bool>, std::unique_ptr<SizedFont>> fonts;  // by scale and boldness
        TextStamps stamps;
        void Clear() {
            fonts.clear();
            stamps.Clear();
        }
    };
    mutable SizeTexts sized_;  // of the canvas's size
    // Those of the size before: the canvas goes back and forth between two
    // sizes (a panel hides the menu bar), and every opening would otherwise
    // measure and stamp its texts anew.
    SizeTexts otherSize_;
    mutable SizedFont* fontNow_ = nullptr;
    mutable int lastFontId_ = 0;
    bool stampTexts_ = true;
    Canvas* tap_ = nullptr;
    Rgb back_ = 0xFFFFFF;
    bool clean_ = true;  // the picture holds (or would hold) nothing but `cleanColour_`
    Rgb cleanColour_ = 0xFFFFFF;
    PictureStore pictures_;
    double curX_ = 0, curY_ = 0;
    int drawWidth_ = 1;
    int drawStyle_ = 0;
    bool bold_ = false;
    double fontScale_ = 1.0;
    bool paintQueued_ = false;
    int busyDepth_ = 0;
    std::map<QWidget*, QRectF> placed_;
    std::map<QWidget*, bool> canvasFont_;  // true: canvas font, false: button font
    CanvasTexts texts_;
};

}  // namespace pondrel
