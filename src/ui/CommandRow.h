#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QString;
class QWidget;

namespace ui {

// The buttons a dialog ends with ("Tárol", "Alaphelyzet", "Befejezés" and the like) and the rows
// they and other short runs of widgets stand in.

// A push button named objectName that never becomes the dialog's default button, so Enter in a field
// moves the focus on (EnterMovesFocus) instead of pressing it. The tab order is the order in which
// a dialog makes its buttons, not the order of a row.
QPushButton* commandButton(const QString& text, const char* objectName, QWidget* parent);

// The usual command row: the working buttons from the left, then the closing one alone at the right.
QHBoxLayout* commandRow(std::initializer_list<QPushButton*> working, QPushButton* closing);

// The widgets from the left, the rest of the row empty.
QHBoxLayout* leftRow(std::initializer_list<QWidget*> widgets);

// The widgets at the right, the rest of the row empty.
QHBoxLayout* rightRow(std::initializer_list<QWidget*> widgets);

} // namespace ui
