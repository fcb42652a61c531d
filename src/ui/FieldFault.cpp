/*
 * Reports a refused entry, then walks from the field up to its window. At each level it makes the
 * page holding the field current, either in its QStackedWidget or in the QTabWidget that owns that
 * stack. Last it focuses the field and selects a line edit's text.
 */
#include "FieldFault.h"

#include "services/Services.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace ui {

void showFieldFault(QWidget* field, const QString& caption, const QString& text)
{
    services().message(caption, text);
    if (!field) return;
    for (QWidget* page = field; page && !page->isWindow(); page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!stack) continue;
        // A QTabWidget holds its pages in an inner QStackedWidget; switching through the tab
        // widget keeps its tab bar in step.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
    // The focus is set after every enclosing page has been brought forward.
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

} // namespace ui
