#pragma once
// What a panel's first opening would otherwise pay for, done after the main
// display's first paint and before the first input is handled: the panels
// made (and with them their controls measured and polished), then the wait
// cursor loaded from the cursor theme. Nothing of it while the window first
// shows, where it would slow the start, nor once the program is ending.
#include <QObject>
#include <functional>

namespace pondrel {

class CanvasWidget;

class FirstOpening : public QObject {
public:
    // `makePanels` makes the panels (it does nothing when a command has made
    // them already); `ended` tells that the program is ending.
    FirstOpening(CanvasWidget* canvas, QObject* parent, std::function<void()> makePanels, std::function<bool()> ended);

    // From now on the canvas's first paint starts the preparation.
    void WatchFirstPaint();
    // The preparation is done (tests wait for it).
    bool Prepared() const { return prepared_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrepareFirstOpening();

    CanvasWidget* canvas_;
    std::function<void()> makePanels_;
    std::function<bool()> ended_;
    bool prepared_ = false;
};

}  // namespace pondrel
