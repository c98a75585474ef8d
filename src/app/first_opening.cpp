#include "app/first_opening.h"

#include <QEvent>
#include <QWindow>

#include "draw/canvas_widget.h"

namespace pondrel {

FirstOpening::FirstOpening(CanvasWidget* canvas, QObject* parent, std::function<void()> makePanels,
                           std::function<bool()> ended)
    : QObject(parent), canvas_(canvas), makePanels_(std::move(makePanels)), ended_(std::move(ended)) {}

void FirstOpening::WatchFirstPaint() { canvas_->installEventFilter(this); }

// The panels are made right after the first paint, each step queued behind
// the input that may already be waiting.
bool FirstOpening::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_ && event->type() == QEvent::Paint) {
        canvas_->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (ended_()) return;
                makePanels_();
                QMetaObject::invokeMethod(
                    this, [this] { PrepareFirstOpening(); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
    return false;
}

// Right after the panels are made, not at all when the program is already
// ending: the wait cursor an opening shows is loaded from the cursor theme
// the first time it is set on a window, so it is set once on a window never
// shown.
void FirstOpening::PrepareFirstOpening() {
    if (ended_()) return;
    QWindow unseen;
    unseen.create();
    unseen.setCursor(Qt::WaitCursor);
    prepared_ = true;
}

}  // namespace pondrel
