#pragma once

#include <QObject>

class QCoreApplication;
class QDialog;
class QLineEdit;
class QTableView;
class QWidget;

namespace ui {

// The look every dialog shares, applied once when a dialog is first shown, so no dialog needs code
// of its own for it:
// - grid columns as wide as their heading and typical content (a field's width in characters, up to
//   a limit), the last column taking what is left; row heights stay the style's default;
// - the dialog opens at least as large as its content wants with every grid column in view (within
//   the screen) and wide enough for its caption, centred where it was placed;
// - Tab leaves memo fields and read-only grids instead of typing a tab or walking the cells (Enter
//   still makes a new line in a memo); in an editable grid Tab moves to the next cell and, from the
//   last cell of a row, on to the control after the grid.
class DialogLook : public QObject
{
    Q_OBJECT

public:
    // Fits every dialog of the application on its first show (once, however often it is called).
    static void install(QCoreApplication* application);

    // What install() does for one dialog, for dialogs shown outside the application's filter.
    static void fit(QDialog* dialog);
    // Sizes a grid's columns; gives the width the grid needs to show them all.
    static int fitColumns(QTableView* grid);
    // The width a window needs for its caption beside the window manager's buttons.
    static int captionWidth(const QWidget* window);
    // Makes a field at least wide enough to show chars characters whole (upper-case letters and
    // digits, the widest a registration number or a title holds), for a field whose whole value
    // matters at a glance.
    static void showCharacters(QLineEdit* field, int chars);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    // Sizes the columns of grids whose model came after the dialog was fitted, growing the dialog
    // when they need more room.
    static void fitNewModels(QDialog* dialog);
    // Tab in the last cell of an editable grid's row (typing in it or not) leaves the grid; true
    // when the key was taken.
    static bool leaveGridAtRowEnd(QWidget* target);
};

} // namespace ui
