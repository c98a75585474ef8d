#pragma once
// The strip of picture buttons over the main display, and the tips that
// name a button once the pointer has rested on it for a second. The tips
// are home-made rather than the toolkit's: each shows under the strip at its
// button's left edge, one canvas unit down, and goes as soon as the pointer
// reaches the bare strip or the canvas.
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

#include "app/tool_pictures.h"

class QFrame;
class QLabel;
class QToolButton;

namespace pondrel {

class CanvasWidget;

class Toolbar : public QObject {
public:
    // `clicked` gets the index of the button clicked (its picture's).
    Toolbar(CanvasWidget* canvas, QObject* parent, const std::function<void(int)>& clicked);

    void SetVisible(bool visible);
    void HideTip();
    // No tip comes until the pointer rests on a button again.
    void StopTipTimer() { timer1_.stop(); }
    // The pointer is over no button: the tip goes, and none is due.
    void BareMoved();

    // Tool-tip state, visible for tests.
    int TipPending() const { return tipPending_; }
    int TipShown() const { return tipShown_; }
    QTimer& Timer1() { return timer1_; }
    void Timer1_Tick();

protected:
    // The buttons' and the strip's pointer moves.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar(const std::function<void(int)>& clicked);
    void StyleTip();
    void ToolMoved(int index);

    CanvasWidget* canvas_;
    QFrame* toolbar_ = nullptr;
    std::array<QToolButton*, kToolPictureCount> cmdTool_{};
    QLabel* lblTip_ = nullptr;
    bool tipStyled_ = false;
    QTimer timer1_;
    int tipPending_ = -1;
    int tipShown_ = -1;
};

}  // namespace pondrel
