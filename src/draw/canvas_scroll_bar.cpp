#include "canvas_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace pondrel {

CanvasScrollBar::CanvasScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

QRect CanvasScrollBar::Thumb() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void CanvasScrollBar::sliderChange(SliderChange change) {
    const int before = value_;
    value_ = value();
    const QRect thumb = Thumb();
    const bool same = thumb == thumb_;
    thumb_ = thumb;
    // Only a value change inside the range with the thumb on the same
    // pixels leaves the bar as it was (at an end the arrows may change).
    if (change == SliderValueChange && same && before != minimum() && before != maximum() &&
        value_ != minimum() && value_ != maximum())
        return;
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
