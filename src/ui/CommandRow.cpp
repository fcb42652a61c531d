/*
 * Creates push buttons that never take the default role and builds horizontal rows in which a
 * stretch pushes the widgets left or right, or separates the working buttons from the closing one.
 */
#include "CommandRow.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

QPushButton* commandButton(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    // An auto-default button would become the default when it is focused, and Enter would then
    // press it.
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* commandRow(std::initializer_list<QPushButton*> working, QPushButton* closing)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* button : working)
        row->addWidget(button);
    // The stretch takes all the spare width, so the closing button sits at the right edge.
    row->addStretch();
    row->addWidget(closing);
    return row;
}

QHBoxLayout* leftRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

QHBoxLayout* rightRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    return row;
}

} // namespace ui
