/*
 * Shows a field's value in a label and tells assistive technology about it. Creating the first
 * label installs a factory, through which Qt gets an accessible item for each label on request.
 * That item keeps no copy: it reads text and selection from the label when asked, so both setters
 * change the label first and send their event afterwards.
 */
#include "panels/value_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "draw/canvas_accessible.h"

namespace pondrel {

namespace {

class ValueLabelAccessible : public QAccessibleWidget, public ShownTextInterface, public InCanvasBox {
public:
    explicit ValueLabelAccessible(ValueLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    // Read in the box it stands in, with its caption.
    QAccessibleInterface* parent() const override {
        if (QAccessibleInterface* box = CanvasBoxOf(widget())) return box;
        return QAccessibleWidget::parent();
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return Label()->accessibleName();
        if (t == QAccessible::Value) return Label()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        // Selected, never focused: the keyboard stays on the scroll bar, whose
        // item speaks for the field.
        s.selectable = true;
        s.selected = Label()->Selected();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters because the result travels as void*: with several base classes, a plain
        // this could point at the wrong one.
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString ShownText() const override { return Label()->text(); }
    QRect ShownRect() const override { return rect(); }

private:
    ValueLabel* Label() const { return static_cast<ValueLabel*>(widget()); }
};

QAccessibleInterface* Factory(const QString& key, QObject* object) {
    // Null for other classes lets Qt go on to its other factories.
    if (key == QLatin1String(ValueLabel::staticMetaObject.className()))
        if (auto* label = qobject_cast<ValueLabel*>(object)) return new ValueLabelAccessible(label);
    return nullptr;
}

}  // namespace

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) {
    // A function-local static runs its initialiser once, so later labels don't install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void ValueLabel::SetValue(const QString& value) {
    // Taken before setText, because the update event needs both the old and the new text.
    const QString old = text();
    if (old == value) return;
    setText(value);
    QAccessibleTextUpdateEvent event(this, 0, old, value);
    Tell(event);
}

void ValueLabel::SetSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    // The event names which flags changed, not their new values; a listener gets those from
    // state().
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    Tell(event);
}

}  // namespace pondrel
