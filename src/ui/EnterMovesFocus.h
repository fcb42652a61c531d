#pragma once

#include <QObject>

#include <initializer_list>

class QWidget;

namespace ui {

// Enter in a one-line field moves the focus to the next control, as everywhere in the program,
// instead of pressing a dialog's default button.
class EnterMovesFocus : public QObject
{
    Q_OBJECT

public:
    // Installs the behaviour on each field; the filter lives as long as the first field.
    static void install(std::initializer_list<QWidget*> fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace ui
