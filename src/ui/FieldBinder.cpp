/*
 * Keeps bound editors and the table's current record in step through table hooks. After-event
 * hooks refill every editor through load and show. User edits arrive by signal at userChanged,
 * which may start an edit and then calls write; write stores the text and notes the editor in
 * m_written. The BeforePost hook runs storable over only those editors. m_loading marks editor
 * fills done by show, so userChanged does not take them for user changes. The destructor removes
 * every hook the constructor added.
 */
#include "FieldBinder.h"

#include "DateEdit.h"
#include "FieldFault.h"
#include "LookupCombo.h"
#include "TypedText.h"
#include "dbf/Table.h"

#include <QPlainTextEdit>

#include <algorithm>

namespace ui {

FieldBinder::FieldBinder(dbf::Table& table, QObject* parent) : QObject(parent), m_table(table)
{
    using dbf::TableEvent;
    // One lambda serves all these events; it returns true, so a reload never blocks the operation.
    auto reload = [this](dbf::Table&) {
        load();
        return true;
    };
    for (TableEvent e :
         {TableEvent::AfterOpen, TableEvent::AfterClose, TableEvent::AfterScroll, TableEvent::AfterInsert,
          TableEvent::AfterPost, TableEvent::AfterCancel, TableEvent::AfterDelete})
        m_hooks.push_back(m_table.addHook(e, reload));
    // The post goes ahead only when storable returns true.
    m_hooks.push_back(m_table.addHook(TableEvent::BeforePost, [this](dbf::Table&) { return storable(); }));
}

FieldBinder::~FieldBinder()
{
    for (int id : m_hooks)
        m_table.removeHook(id);
}

void FieldBinder::bind(QLineEdit* edit, const QString& field)
{
    // A DateEdit comes through this QLineEdit overload, so its kind is told apart at run time.
    const bool date = qobject_cast<DateEdit*>(edit) != nullptr;
    add(edit, field, date ? Kind::Date : Kind::Line);
    // textEdited fires only for typing, not for setText, so filling the editor from the record
    // does not come back here.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { userChanged(edit); });
}

void FieldBinder::bind(QPlainTextEdit* edit, const QString& field)
{
    add(edit, field, Kind::Plain);
    // textChanged also fires for setPlainText in show; userChanged drops those calls while
    // m_loading is set.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] { userChanged(edit); });
}

void FieldBinder::bind(LookupCombo* combo, const QString& field)
{
    add(combo, field, Kind::Lookup);
    // activated comes only from a user's choice, or from LookupCombo's Delete and Backspace with
    // index -1.
    connect(combo, &QComboBox::activated, this, [this, combo] { userChanged(combo); });
}

void FieldBinder::add(QWidget* widget, const QString& field, Kind kind)
{
    m_bindings.push_back({widget, field.toStdString(), kind});
    // A newly bound editor shows the current record at once.
    show(m_bindings.back());
}

void FieldBinder::load()
{
    // The record is shown afresh, so no editor has typed text pending for the next post.
    m_written.clear();
    for (const Binding& b : m_bindings)
        show(b);
}

void FieldBinder::show(const Binding& b)
{
    // The QPointer is null once the editor is destroyed; such a binding is skipped.
    if (!b.widget) return;
    const bool open = m_table.isOpen();
    // An empty table has no record unless an insert is under way; without one the editors are
    // given an empty value.
    const bool hasRecord = open && (!m_table.isEmpty() || m_table.state() == dbf::TableState::Insert);
    QString value;
    if (hasRecord) value = QString::fromStdString(m_table.text(b.field));
    m_loading = true;
    switch (b.kind) {
    case Kind::Line: {
        auto* edit = static_cast<QLineEdit*>(b.widget.data());
        // The index is -1 when the table is closed or the field is unknown; the max length is then
        // left as it was.
        const int index = open ? m_table.fieldIndex(b.field) : -1;
        // Typing beyond the field's width would be cut off silently when stored.
        if (index >= 0 && m_table.fields()[static_cast<size_t>(index)].type == dbf::FieldType::Character)
            edit->setMaxLength(m_table.fields()[static_cast<size_t>(index)].length);
        edit->setText(value);
        break;
    }
    case Kind::Date:
        static_cast<DateEdit*>(b.widget.data())->setDateText(value);
        break;
    case Kind::Plain:
        static_cast<QPlainTextEdit*>(b.widget.data())->setPlainText(value);
        break;
    case Kind::Lookup:
        static_cast<LookupCombo*>(b.widget.data())->setCurrentValue(value);
        break;
    }
    m_loading = false;
}

void FieldBinder::write(const Binding& b)
{
    QString value;
    switch (b.kind) {
    case Kind::Line:
        value = static_cast<QLineEdit*>(b.widget.data())->text();
        break;
    case Kind::Date: {
        auto* edit = static_cast<DateEdit*>(b.widget.data());
        // A date left empty writes an empty string, so the field stays blank.
        value = edit->isEmptyDate() ? QString() : edit->dateText();
        break;
    }
    case Kind::Plain:
        value = static_cast<QPlainTextEdit*>(b.widget.data())->toPlainText();
        break;
    case Kind::Lookup:
        value = static_cast<LookupCombo*>(b.widget.data())->currentValue();
        break;
    }
    // Memo text goes through setText too, so it is stored in the table's code page like any text.
    dbf::ignoreResult(m_table.setText(b.field, value.toStdString()),
                      "text the tables cannot hold is refused at the post (storable), where the user is "
                      "told; an editor keeps its text within the field's width");
    // Each editor is listed once however often it writes.
    if (std::find(m_written.begin(), m_written.end(), b.widget) == m_written.end())
        m_written.push_back(b.widget);
}

bool FieldBinder::storable()
{
    // Editors are checked in the order they first wrote. The first refusal is shown and stops the
    // check; destroyed editors are skipped.
    for (const QPointer<QWidget>& editor : m_written) {
        if (!editor) continue;
        const QString refusal = TypedText::refusal(editor);
        if (refusal.isEmpty()) continue;
        showFieldFault(editor, tr("Hiba történt:"), refusal);
        return false;
    }
    return true;
}

void FieldBinder::userChanged(QWidget* widget)
{
    // Ignores fills made by show and any change made while the table is closed.
    if (m_loading || !m_table.isOpen()) return;
    auto binding = std::find_if(m_bindings.begin(), m_bindings.end(),
                                [widget](const Binding& b) { return b.widget == widget; });
    if (binding == m_bindings.end()) return;
    const dbf::TableState state = m_table.state();
    const bool editing = state == dbf::TableState::Edit || state == dbf::TableState::Insert;
    if (!editing) {
        // Without a record to change, or when editing is refused, the editor goes back to the record.
        if (!m_autoEdit || m_table.isEmpty() || !m_table.edit()) {
            show(*binding);
            return;
        }
    }
    write(*binding);
}

} // namespace ui
