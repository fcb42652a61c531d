/*
 * Builds dialog push buttons that never become the default and a button row kept to the right,
 * where a leading stretch takes all the spare width.
 */
#include "DialogButton.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

QPushButton* dialogButton(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace ui
