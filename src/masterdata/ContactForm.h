#pragma once

#include "ContactField.h"

#include "dbf/Result.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace dbf {
class Table;
}

namespace ui {
class FieldBinder;
class LookupCombo;
} // namespace ui

namespace masterdata {

// The labelled editors of a contact record (partner, officer, address-book entry), one per field,
// shared by the add, modify, delete and overview dialogs so that each shows the same fields under the same
// labels. Enter in a line moves the focus to the next field.
class ContactForm : public QWidget
{
    Q_OBJECT

public:
    enum class Mode
    {
        // Unbound input: a choice offers its usual values, the officer's partner is chosen from the
        // partner names.
        Entry,
        // Bound to the current record and editable; the type is plain text.
        Edit,
        // Bound to the current record, nothing editable.
        View
    };

    // partners: the partner table whose names the officer's partner is chosen from (Entry, Edit).
    ContactForm(const std::vector<ContactField>& fields, Mode mode, dbf::Table* partners,
                QWidget* parent = nullptr);

    // The line editor of a field (for a choice, the combo's own line); nullptr for memo and partner.
    QLineEdit* line(const QString& field) const { return m_lines.value(field); }
    QPlainTextEdit* memo() const { return m_memo; }
    ui::LookupCombo* partnerChoice() const { return m_partner; }

    QString text(const QString& field) const;
    void setText(const QString& field, const QString& value);
    void setReadOnly(const QString& field);
    // Empties every editor and the choices.
    void clear();
    // Binds every editor to its field of the binder's table.
    void bind(ui::FieldBinder& binder);
    // Re-reads the partner names offered.
    void refreshChoices();
    // Appends a record holding every field's text, and whatever `more` writes into it, and posts it.
    // When a step fails the new record is dropped; the editors keep what was typed, so the user can
    // try again.
    dbf::Result appendTo(dbf::Table& table, const std::function<dbf::Result()>& more = {}) const;
    // False after telling (under caption) the first field, in the form's order, whose text the
    // tables cannot hold, naming the field and the character; the focus goes there.
    bool storable(const QString& caption) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<ContactField> m_fields;
    QHash<QString, QLineEdit*> m_lines;
    QPlainTextEdit* m_memo = nullptr;
    QString m_memoField;
    QComboBox* m_choice = nullptr;
    ui::LookupCombo* m_partner = nullptr;
    QString m_partnerField;
};

} // namespace masterdata
