/*
 * A shortcut reaching a watched button is caught here and becomes a direct click.
 */
#include "app/access_keys.h"

#include <QPushButton>
#include <QShortcutEvent>

namespace pondrel {

void InstantAccessKeys::Watch(QPushButton* button) { button->installEventFilter(this); }

bool InstantAccessKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Shortcut) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    // An ambiguous key goes on to the button's own handling.
    if (button && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        if (button->isEnabled() && button->isVisible()) button->click();
        return true;
    }
    return false;
}

}  // namespace pondrel
