#pragma once
// What a screen reader hears of a move the canvas shows (the plot's day,
// the editor's row, the file information's field, a check message): an item
// of the canvas that takes the screen reader's focus. Orca 43 does not speak
// the name changes Qt 6.4 sends (it logs "bad content sent to speak()"), but
// it speaks a focus event on an object it has not had in focus before; so
// each new name is a new item.
//
// The control that keeps the keyboard (the scroll bar, the weight box, the
// message's OK button) is that item: it takes the item's name and role, and
// its accessible interface is made anew for every new name, which is then
// a new object to the screen reader. It stays the one focused object.
#include <QAccessible>
#include <QString>

class QWidget;

namespace pondrel {

// The item's role: an entry of a list (a day, a field) or an alert (a
// message read as soon as it shows).
enum class SpokenRole { Item, Alert };

// Makes `holder` a control whose item speaks for it; call when it is made,
// before a screen reader asks for it (SpeakFocus does it too).
void HoldSpokenFocus(QWidget& holder);
// Gives the holder's item this name: a new item when the name differs, and
// a focus event for it while the holder has the keyboard.
void SpeakFocus(QWidget& holder, const QString& name, SpokenRole role = SpokenRole::Item);
// The holder's item is gone (its panel or message closed); the holder
// speaks for itself again.
void EndSpeakFocus(QWidget& holder);
// The name its item has now (empty: none).
QString SpokenFocusName(const QWidget& holder);

}  // namespace pondrel
