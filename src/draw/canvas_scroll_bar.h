#pragma once
#include <QRect>
#include <QScrollBar>

class QStyle;

namespace pondrel {

// A scroll bar of a panel that repaints only when and where it looks
// different. On a long plan the thumb moves by a pixel only every few days,
// and repainting the bar's patterned trough cost more than drawing what the
// move changed: about 2 ms of CPU an editor move at 1920 x 1080 (Xvfb,
// paired runs). The panels' bars are made as this class.
class CanvasScrollBar : public QScrollBar {
public:
    CanvasScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect Thumb() const;
    QRect thumb_;
    int value_ = 0;
};

// The plain Windows look the panels' scroll bars use.
QStyle* CanvasScrollBarStyle();

}  // namespace pondrel
