#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QString;
class QWidget;

namespace ui {

// A dialog's push button under its object name. It never becomes the default button: Enter moves
// between the fields of our dialogs, so it must not press a button the user did not choose.
QPushButton* dialogButton(const QString& text, const char* objectName, QWidget* parent);
// The row of buttons at a dialog's foot, kept to the right.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

} // namespace ui
