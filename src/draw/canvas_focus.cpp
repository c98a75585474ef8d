/*
 * Lets the control that has the keyboard focus speak for an item that has no widget of its own.
 * SpeakFocus stores a name and role for the control in Holders(), then Renew throws away its
 * interface and tells of a focus change. When a client asks again, Factory makes a
 * HolderAccessible, which looks the entry up at each query; with an empty name it answers as the
 * control itself, which is what EndSpeakFocus goes back to. An entry lasts until its control is
 * destroyed.
 */
#include "draw/canvas_focus.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <map>

#include "draw/canvas_accessible.h"
#include "draw/canvas_texts.h"

namespace pondrel {

namespace {

struct Holder {
    QPointer<QWidget> widget;
    QString name;  // empty: the control speaks for itself
    SpokenRole role = SpokenRole::Item;
};

std::map<const QWidget*, Holder>& Holders() {
    static std::map<const QWidget*, Holder> holders;
    return holders;
}

Holder* HolderOf(const QWidget* widget) {
    auto it = Holders().find(widget);
    return it == Holders().end() ? nullptr : &it->second;
}

// The holder's own interface: what Qt's would say, but no focus while its
// item speaks for it.
class HolderAccessible : public QAccessibleWidget,
                         public QAccessibleValueInterface,
                         public ShownTextInterface,
                         public InCanvasBox {
public:
    // RoleOf is static because it runs before the base class is built, when widget() cannot be
    // used yet.
    explicit HolderAccessible(QWidget* w) : QAccessibleWidget(w, RoleOf(w)) {}

    QAccessibleInterface* parent() const override {
        // The box lists this control among its children, so the control has to name the box as its
        // parent for the tree to agree both ways.
        if (QAccessibleInterface* box = CanvasBoxOf(widget())) return box;
        return QAccessibleWidget::parent();
    }

    QAccessible::Role role() const override {
        const Holder* h = HolderOf(widget());
        if (!h || h->name.isEmpty()) return QAccessibleWidget::role();
        // Tested before the edit, so an alert is told as one even when a text box holds the focus.
        if (h->role == SpokenRole::Alert) return QAccessible::AlertMessage;
        // Typing goes on in the weight box: it stays a text.
        return Edit() ? QAccessible::EditableText : QAccessible::ListItem;
    }

    static QAccessible::Role RoleOf(QWidget* w) {
        if (qobject_cast<QAbstractSlider*>(w)) return QAccessible::ScrollBar;
        if (qobject_cast<QLineEdit*>(w)) return QAccessible::EditableText;
        if (qobject_cast<QAbstractButton*>(w)) return QAccessible::Button;
        return QAccessible::Client;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // The item's name wins over the control's accessible name, and that over a button's
            // caption. The caption is copied because remove works in place: "&Save" becomes
            // "Save".
            if (const Holder* h = HolderOf(widget()); h && !h->name.isEmpty()) return h->name;
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            if (auto* b = qobject_cast<QAbstractButton*>(widget())) return QString(b->text()).remove('&');
        }
        if (t == QAccessible::Value) {
            if (auto* s = Slider()) return QString::number(s->value());
            if (auto* e = Edit()) return e->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (Edit()) s.editable = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        const Holder* h = HolderOf(widget());
        const bool speaking = h && !h->name.isEmpty();
        // While an item speaks, a scroll bar does not offer its value interface. An edit keeps its
        // text interface either way, as typing goes on in it.
        if (t == QAccessible::ValueInterface && Slider() && !speaking)
            return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::TextInterface && Edit()) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (qobject_cast<QAbstractButton*>(widget())) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (auto* b = qobject_cast<QAbstractButton*>(widget()); b && name == pressAction()) b->click();
        else QAccessibleWidget::doAction(name);
    }

    // Value (scroll bars)
    QVariant currentValue() const override { return Slider()->value(); }
    void setCurrentValue(const QVariant& value) override { Slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return Slider()->maximum(); }
    QVariant minimumValue() const override { return Slider()->minimum(); }
    QVariant minimumStepSize() const override { return Slider()->singleStep(); }

    // Text (the weight box): what it holds, where the caret is.
    QString ShownText() const override { return Edit()->text(); }
    QRect ShownRect() const override { return rect(); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }

private:
    QAbstractSlider* Slider() const { return qobject_cast<QAbstractSlider*>(widget()); }
    QLineEdit* Edit() const { return qobject_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* Factory(const QString& key, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    // Answers only under the object's own class name, the first Qt asks for, and only for
    // registered controls; null leaves the others to the other factories and to Qt.
    if (!w || !HolderOf(w) || key != QLatin1String(object->metaObject()->className())) return nullptr;
    return new HolderAccessible(w);
}

Holder& Register(QWidget& holder) {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    auto [it, added] = Holders().try_emplace(&holder);
    // Connected only when the entry is new, so repeated calls do not pile up connections. The
    // erase keeps a later widget at the same address from inheriting the name.
    if (added) {
        it->second.widget = &holder;
        QObject::connect(&holder, &QObject::destroyed, [key = &holder] { Holders().erase(key); });
    }
    return it->second;
}

// The holder's interface is made anew, as a new object: a screen reader
// that had the old one in focus hears the new one when it takes the focus.
void Renew(QWidget& holder) {
    // Nobody listens: the name is read when someone asks.
    if (!CanvasTexts::Kept()) return;
    // The delete has to come before the focus event, or the client would be led back to the old
    // object. `made` is not valid after it.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&holder))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    if (!holder.hasFocus() || !holder.isVisible()) return;
    QAccessibleEvent event(&holder, QAccessible::Focus);
    Tell(event);
}

}  // namespace

// Qt caches an interface once made, so register the control before anyone asks for it; otherwise
// Factory has no say until Renew drops the cached one.
void HoldSpokenFocus(QWidget& holder) { Register(holder); }

void SpeakFocus(QWidget& holder, const QString& name, SpokenRole role) {
    Holder& h = Register(holder);
    // The same name and role again is no news: "Row 3" set twice is told once.
    if (h.name == name && h.role == role) return;
    // Stored before Renew, since a client may ask for the name as soon as it hears the event.
    h.name = name;
    h.role = role;
    Renew(holder);
}

void EndSpeakFocus(QWidget& holder) {
    Holder* h = HolderOf(&holder);
    if (!h || h->name.isEmpty()) return;
    // The role can stay as it is: HolderAccessible::role() does not look at it while the name is
    // empty.
    h->name.clear();
    Renew(holder);
}

QString SpokenFocusName(const QWidget& holder) {
    const Holder* h = HolderOf(&holder);
    // Empty both for a control never registered and for one that speaks for itself; asking does
    // not register it.
    return h ? h->name : QString();
}

}  // namespace pondrel
