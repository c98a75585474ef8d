// The canvas's texts: its fonts at the canvas's size (made once a size, with
// the advances measured in them), measuring, and drawing, by the painter or
// from a text's stamp (text_stamps.h).
#include "draw/canvas_widget.h"

#include "draw/glyph_cache.h"
#include "draw/qt_colour.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pondrel {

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
            const bool outlines = !QtDrawsFromGlyphCache(font);
            entry.reset(new SizedFont{font, metrics, {}, ++lastFontId_, outlines});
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
            QPointF baseline(Sx(curX_), Sy(curY_) + fm.ascent());
            // Qt puts a baseline drawn from its glyph cache on a whole pixel;
            // glyphs filled as outlines are put there too, so that a text
            // looks the same on every row of a list and one stamp serves them
            // all (the editor's rows are 86.4 pixels apart at 3840 x 2160).
            if (fontNow_->outlines) baseline.setY(std::floor(baseline.y() + 0.5));
            DrawText(s, baseline, colour, advance);
            Dirty(bounds);
        }
        texts_.Add(
            text,
            {curX_, curY_, advance * kUnitsX / std::max(1, width()), fm.height() * kUnitsY / std::max(1, height())},
            bold_, FontTag());
    }
    curX_ += advance * kUnitsX / std::max(1, width());
}

// A text filled as outlines lands on a plain background where it was before
// far more often than not: then its stamp is copied (see text_stamps.h).
// Under strips, at a device pixel ratio other than 1 or over a picture shared
// with a copy it is always drawn.
void CanvasWidget::DrawText(const QString& text, const QPointF& baseline, Rgb colour, double advance) {
    QPainter& p = Painter();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const auto draw = [this, &text, colour](QPainter& painter, const QPointF& at) {
        painter.setFont(FontNow());
        painter.setPen(ToQColor(colour));
        painter.drawText(at, text);
    };
    if (stampTexts_ && fontNow_->outlines && !strips_ && image_.devicePixelRatio() == 1.0 && image_.isDetached() &&
        p.transform().isIdentity()) {
        const QFontMetricsF& fm = MetricsNow();
        TextStamps::Placement at;
        at.x = static_cast<int>(std::floor(baseline.x()));
        at.y = static_cast<int>(std::floor(baseline.y()));
        at.layout = QRect(
            QPoint(-1, -static_cast<int>(std::ceil(fm.ascent())) - 1),
            QPoint(static_cast<int>(std::ceil(advance)) + 1, static_cast<int>(std::ceil(fm.descent())) + 1));
        const QPoint probe(std::clamp(at.x, 0, image_.width() - 1), std::clamp(at.y - 1, 0, image_.height() - 1));
        const TextStamps::Key key{text,
                                  fontScale_,
                                  bold_,
                                  0xFF000000u | colour,
                                  image_.pixel(probe),
                                  baseline.x() - at.x,
                                  baseline.y() - at.y,
                                  static_cast<int>(p.renderHints())};
        const TextStamps::Use use = sized_.stamps.Stamp(image_, key, at);
        if (use == TextStamps::Use::Copied) return;
        draw(p, baseline);
        if (use == TextStamps::Use::DrawAndLearn) sized_.stamps.Learn(image_, key, at);
        return;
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

}  // namespace pondrel
