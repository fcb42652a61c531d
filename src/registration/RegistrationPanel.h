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
class FieldBinder;
class LookupCombo;
} // namespace ui

namespace registration {

// The page "Iktatási adatok": every field of one registration with free editors, lists of the code
// lists and of the partners' and officers' names, the three date editors and the description. The
// number and the predecessor are shown read-only; the buttons beside them are the dialog's to wire.
// Enter in any editor but the description moves on to the next one.
//
// The same page shows a stored registration (Mode::Stored): the editors are then bound to the
// registration table's current record, the dates are plain texts over the stored "ÉÉÉÉ.HH.NN", the
// number, the predecessor and the deadline are never editable and the numbering buttons are hidden.
class RegistrationPanel : public QWidget
{
    Q_OBJECT

public:
    enum class Mode
    {
        Entry,
        Stored
    };

    RegistrationPanel(data::DataModule& data, QWidget* parent = nullptr, Mode mode = Mode::Entry);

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
    // Entry mode only (null in stored mode, where the dates are plain texts).
    ui::DateEdit* archiveDate() const { return m_archiveDate; }
    ui::DateEdit* deadline() const { return m_deadline; }
    ui::DateEdit* forwardDate() const { return m_forwardDate; }

    // Stored mode: binds every editor to its field of the binder's table.
    void bind(ui::FieldBinder& binder);
    // Stored mode: the fields a user may change become editable (true) or read-only (false).
    void setEditable(bool editable);
    // The editor of a field (ISZ, CIM, ERKDAT, LEIR, ...); null for a field the panel lacks.
    QWidget* editor(const char* field) const;
    // The first editor holding text the tables cannot hold, with the message that says so (naming
    // the field and the character); nullptr when every one may be stored.
    QWidget* unstorableEditor(QString& refusal) const;

    // Writes every field the panel edits into the record being inserted: texts as typed, lists as
    // the chosen text, dates as their text or empty, the description. Numbering fields are not its.
    dbf::Result writeTo(dbf::Table& registrations) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* lineEdit(const char* objectName, int maxLength);
    ui::LookupCombo* lookup(const char* objectName, dbf::Table& table, const char* field);
    // A masked date editor, or in stored mode a plain text one.
    QLineEdit* dateEdit(const char* objectName);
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
    QDateEdit* m_arrival = nullptr;
    QLineEdit* m_arrivalText = nullptr; // stored mode
    Mode m_mode;
    ui::DateEdit* m_archiveDate = nullptr;
    ui::DateEdit* m_deadline = nullptr;
    ui::DateEdit* m_forwardDate = nullptr;
    QPlainTextEdit* m_description;
    QList<Binding> m_bindings; // panel order: texts, lists and dates by field
};

} // namespace registration
