#include "commandbutton.h"

#include <QShortcutEvent>

namespace lettrino {

bool CommandButton::event(QEvent *event)
{
    // An ambiguous key only moves the focus; Qt handles that one.
    if (event->type() == QEvent::Shortcut && isEnabled()
        && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        click();
        return true;
    }
    return QPushButton::event(event);
}

} // namespace lettrino
