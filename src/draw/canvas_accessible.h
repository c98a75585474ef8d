#pragma once
// What a screen reader sees of the canvas: every text drawn on it as a child
// (static text, or a heading for a bold title) together with the controls
// placed on it, in reading order. The list follows the picture; the platform
// is told of every text that appears or goes.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace pondrel {

class CanvasWidget;

// Registers the canvas's accessible interface with Qt (once per program)
// and keeps the canvas's texts only while an assistive client is active:
// Qt makes the interfaces when a window shows, whether or not a screen
// reader listens, and keeping the texts costs about a tenth of an editor
// move. When a client comes, the canvas is painted again, which gives its
// texts.
// Call once before the first canvas is made.
void InstallCanvasAccessibility();
// Tests: keeps the texts whether or not an assistive client is active
// (`always` false: only while one is). Turning it on paints the canvases
// again, as a client's arrival does.
void KeepCanvasTexts(bool always);

// The texts changed: tells the platform once the current event is done.
// `queued` is the canvas's flag that coalesces a burst of changes.
void QueueCanvasTextsChanged(CanvasWidget& canvas, bool& queued);

// Tells the platform of a change (screen readers hear it when one runs) and
// the watcher, when one is set: a headless platform has no screen reader,
// and tests still want to know what would have been told.
void Tell(QAccessibleEvent& event);
void SetAccessibilityWatcher(std::function<void(const QAccessibleEvent&)> watcher);

// A control's interface that is read inside the framed box round it (as a
// child of the box rather than of the canvas) derives from this, and its
// parent() returns CanvasBoxOf(its widget) when that is not null.
class InCanvasBox {
public:
    virtual ~InCanvasBox() = default;
};
// The framed box a control on a canvas is read in (null: none, or not on a
// canvas).
QAccessibleInterface* CanvasBoxOf(const QWidget* control);

// A read-only text as AT-SPI's Text interface offers it: the whole string,
// its characters spread evenly over the shown rectangle.
class ShownTextInterface : public QAccessibleTextInterface {
public:
    virtual QString ShownText() const = 0;
    virtual QRect ShownRect() const = 0;

    void selection(int, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return static_cast<int>(ShownText().size()); }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
};

// The canvas widget's interface; its children are the drawn texts, the
// framed boxes (groups of the texts inside them) and the child controls,
// row by row and left to right.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(CanvasWidget* canvas);
    ~CanvasAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessible::Role role() const override { return QAccessible::Grouping; }

    // Brings the children up to date with the canvas and tells the platform
    // of every text that came or went.
    void Sync() const;
    // The framed box a control on the canvas is read in (null: none).
    QAccessibleInterface* BoxOf(const QWidget* control) const;

private:
    struct Child {
        QWidget* control = nullptr;  // a child control, or
        QAccessible::Id text = 0;    // a drawn text
    };
    QAccessibleInterface* Interface(const Child& c) const;
    CanvasWidget* Canvas() const;

    const QObject* canvas_;                                   // the key it is watched under, valid in the destructor
    mutable std::map<std::uint64_t, QAccessible::Id> texts_;  // by the text's serial
    using FrameKey = std::tuple<double, double, double, double>;
    mutable std::map<FrameKey, QAccessible::Id> boxes_;             // the framed boxes read as groups
    mutable std::map<const QWidget*, QAccessible::Id> controlBox_;  // controls read in a box
    mutable std::vector<Child> order_;
    mutable bool synced_ = false;
    mutable std::uint64_t revision_ = 0;
    mutable std::vector<std::pair<QWidget*, QRect>> controls_;
};

}  // namespace pondrel
