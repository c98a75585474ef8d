// The controls a panel places on the canvas (labels, scroll bars, buttons,
// the text box): where they stand in canvas units, their fonts, and both
// kept across resizes.
#include "draw/canvas_widget.h"

#include "draw/canvas_scroll_bar.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QStyle>

namespace pondrel {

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

}  // namespace pondrel
