#include "draw/canvas_scroll_bar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace pondrel {

QStyle* CanvasScrollBarStyle() {
    static QStyle* style = QStyleFactory::create("Windows");
    return style;
}

CanvasScrollBar::CanvasScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QRect CanvasScrollBar::Thumb() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void CanvasScrollBar::sliderChange(SliderChange change) {
    const int before = value_;
    value_ = value();
    const QRect thumb = Thumb();
    const QRect was = thumb_;
    thumb_ = thumb;
    // A value change inside the range (at an end the arrows may change)...
    if (change == SliderValueChange && before != minimum() && before != maximum() && value_ != minimum() &&
        value_ != maximum()) {
        // ...with the thumb on the same pixels leaves the bar as it was;
        if (thumb == was) return;
        // with nothing pressed, the rest of the trough's pattern stays where
        // it is: only the thumb's old and new place change, and the pixel
        // beside them where the style draws the trough's edge.
        QStyleOptionSlider option;
        initStyleOption(&option);
        const auto parts = QStyle::SC_ScrollBarAddPage | QStyle::SC_ScrollBarSubPage | QStyle::SC_ScrollBarAddLine |
                           QStyle::SC_ScrollBarSubLine;
        if (!(option.activeSubControls & parts) && !was.isEmpty()) {
            update((was | thumb).adjusted(-2, -2, 2, 2));
            return;
        }
    }
    QScrollBar::sliderChange(change);
}

// What was painted is what the next change compares with (a resize or a new
// style moves the thumb without a change of value).
void CanvasScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    thumb_ = Thumb();
    value_ = value();
}

}  // namespace pondrel
