/*
 * An event filter that turns Return or Enter in the watched fields into a move to the next control
 * that takes Tab focus, and keeps the key. One filter object, owned by the first field, serves
 * every field of one install call.
 */
#include "EnterMovesFocus.h"

#include <QKeyEvent>
#include <QWidget>

namespace ui {

void EnterMovesFocus::install(std::initializer_list<QWidget*> fields)
{
    // An empty list creates no filter, since there would be no field to own it.
    if (fields.size() == 0) return;
    auto* filter = new EnterMovesFocus(*fields.begin());
    for (QWidget* field : fields)
        field->installEventFilter(filter);
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return QObject::eventFilter(watched, event);
    // Walks the focus chain from the field and stops if it comes back round to the field itself,
    // skipping hidden, disabled or not Tab-focusable widgets.
    for (QWidget* next = field->nextInFocusChain(); next && next != field; next = next->nextInFocusChain()) {
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // The key is kept even when no control takes the focus, so Enter never reaches the default
    // button.
    return true;
}

} // namespace ui
