#pragma once

#include <QGroupBox>
#include <QIcon>
#include <QString>

class QLabel;
class QToolButton;

namespace ui {

// The box showing the file a dialog is to write or read: a button that opens the file chooser, and
// beside it the chosen file's name and type. What the button does and what the labels say is the
// dialog's business.
class FileChoiceBox : public QGroupBox
{
    Q_OBJECT

public:
    struct Look
    {
        QString title; // of the box
        QIcon icon;    // of the button
        QString hint;  // the button's tool tip
        const char* buttonObject;
        const char* nameObject;
        const char* typeObject;
        int nameWidth; // the least width of the name, so that a long path has room
    };

    FileChoiceBox(const Look& look, QWidget* parent);

    QToolButton* chooseButton() const { return m_choose; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* typeLabel() const { return m_type; }

private:
    QToolButton* m_choose;
    QLabel* m_name;
    QLabel* m_type;
};

} // namespace ui
