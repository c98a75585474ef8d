#pragma once
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

namespace pondrel::testing {

// Gathers the region of every paint event a widget gets while it watches:
// what reached the screen.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QObject* watched) : watched_(watched) { watched_->installEventFilter(this); }
    ~PaintedRegion() override { watched_->removeEventFilter(this); }
    PaintedRegion(const PaintedRegion&) = delete;
    PaintedRegion& operator=(const PaintedRegion&) = delete;

    QRegion region;

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }

private:
    QObject* watched_;
};

}  // namespace pondrel::testing
