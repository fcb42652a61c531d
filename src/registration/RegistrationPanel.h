#pragma once

#include "dbf/Result.h"

#include <QList>
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace ui {
class DateEdit;
class LookupCombo;
} // namespace ui

namespace registration {

// The page "Iktatási adatok": every field of one registration with free editors, lists of the code
// lists and of the partners' and officers' names, the three date editors and the description. The
// number and the predecessor are shown read-only; the buttons beside them are the dialog's to wire.
// Enter in any editor but the description moves on to the next one.
class RegistrationPanel : public QWidget
{
    Q_OBJECT

public:
    RegistrationPanel(data::DataModule& data, QWidget* parent = nullptr);

    // Every editor, choice and the number and predecessor emptied; the arrival date set to today.
    void clear();
    // Re-reads the lists (a value may have been added to a code list since).
    void refreshLists();

    QLineEdit* numberField() const { return m_number; }
    QLineEdit* predecessorField() const { return m_predecessor; }
    QToolButton* generateButton() const { return m_generate; }
    QToolButton* choosePredecessorButton() const { return m_choosePredecessor; }
    QToolButton* clearPredecessorButton() const { return m_clearPredecessor; }
    QToolButton* masterDataButton() const { return m_masterData; }

    // The editors a refusal points the user to.
    QWidget* titleField() const;
    QWidget* typeField() const;
    QString title() const;
    QString type() const;
    QString description() const;
    ui::DateEdit* archiveDate() const { return m_archiveDate; }
    ui::DateEdit* deadline() const { return m_deadline; }
    ui::DateEdit* forwardDate() const { return m_forwardDate; }

    // Writes every field the panel edits into the record being inserted: texts as typed, lists as
    // the chosen text, dates as their text or empty, the description. Numbering fields are not its.
    dbf::Result writeTo(dbf::Table& registrations) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* lineEdit(const char* objectName, int maxLength);
    ui::LookupCombo* lookup(const char* objectName, dbf::Table& table, const char* field);
    ui::DateEdit* dateEdit(const char* objectName);
    QToolButton* toolButton(const char* objectName, const QString& hint);

    struct Binding
    {
        const char* field;
        QWidget* editor;
    };

    QLineEdit* m_number;
    QLineEdit* m_predecessor;
    QToolButton* m_generate;
    QToolButton* m_choosePredecessor;
    QToolButton* m_clearPredecessor;
    QToolButton* m_masterData;
    QLineEdit* m_title = nullptr;
    ui::LookupCombo* m_type = nullptr;
    QDateEdit* m_arrival;
    ui::DateEdit* m_archiveDate = nullptr;
    ui::DateEdit* m_deadline = nullptr;
    ui::DateEdit* m_forwardDate = nullptr;
    QPlainTextEdit* m_description;
    QList<Binding> m_bindings; // panel order: texts, lists and dates by field
};

} // namespace registration
