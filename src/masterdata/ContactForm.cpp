/*
 * Lays out one editor per contact field and gives callers text access by field name, whatever the
 * editor is. Line editors, including the editable combo's line, sit in m_lines, while the memo and
 * the partner combo are kept apart together with their field names. The same form serves entry
 * through appendTo, binding through a FieldBinder, and a view mode with read-only lines and memo.
 */
#include "ContactForm.h"

#include "dbf/Table.h"
#include "ui/FieldBinder.h"
#include "ui/FieldFault.h"
#include "ui/LookupCombo.h"
#include "ui/TypedText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace masterdata {

ContactForm::ContactForm(const std::vector<ContactField>& fields, Mode mode, dbf::Table* partners,
                         QWidget* parent)
    : QWidget(parent), m_fields(fields)
{
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const ContactField& f : fields) {
        const QString name = QLatin1String(f.field);
        const QString label = QCoreApplication::translate("masterdata", f.label);
        QWidget* editor = nullptr;
        // The form keeps one memo and one partner editor; each field list here holds at most one
        // of each.
        if (f.kind == ContactField::Kind::Memo) {
            m_memo = new QPlainTextEdit(this);
            m_memo->setReadOnly(mode == Mode::View);
            m_memoField = name;
            editor = m_memo;
        } else if (f.kind == ContactField::Kind::Partner && mode != Mode::View && partners) {
            m_partner = new ui::LookupCombo(this);
            m_partner->setSource(partners, QStringLiteral("NEV"));
            m_partnerField = name;
            editor = m_partner;
        } else if (f.kind == ContactField::Kind::Choice && mode == Mode::Entry) {
            m_choice = new QComboBox(this);
            m_choice->setEditable(true);
            if (f.choices) m_choice->addItems(f.choices());
            m_choice->setCurrentIndex(-1);
            m_choice->lineEdit()->setMaxLength(f.maxLength);
            // The combo's own line edit is stored, so text(), setText() and clear() treat it like
            // any line.
            m_lines.insert(name, m_choice->lineEdit());
            editor = m_choice;
        } else {
            auto* line = new QLineEdit(this);
            if (f.maxLength > 0) line->setMaxLength(f.maxLength);
            line->setReadOnly(mode == Mode::View);
            m_lines.insert(name, line);
            editor = line;
        }
        editor->setObjectName(name);
        // Every editor is filtered so that Enter moves to the next field (see eventFilter).
        editor->installEventFilter(this);
        layout->addRow(label, editor);
    }
}

QString ContactForm::text(const QString& field) const
{
    if (field == m_memoField && m_memo) return m_memo->toPlainText();
    if (field == m_partnerField && m_partner) return m_partner->currentValue();
    const QLineEdit* line = m_lines.value(field);
    return line ? line->text() : QString();
}

void ContactForm::setText(const QString& field, const QString& value)
{
    if (field == m_memoField && m_memo) {
        m_memo->setPlainText(value);
    } else if (field == m_partnerField && m_partner) {
        m_partner->setCurrentValue(value);
    } else if (QLineEdit* line = m_lines.value(field)) {
        line->setText(value);
    }
}

dbf::Result ContactForm::appendTo(dbf::Table& table, const std::function<dbf::Result()>& more) const
{
    // Fields are written in the order of m_fields; the first failure skips the remaining fields,
    // more() and the post.
    dbf::Result r = table.append();
    for (const ContactField& f : m_fields) {
        if (!r) break;
        r = table.setText(f.field, text(QLatin1String(f.field)).toStdString());
    }
    if (r && more) r = more();
    if (r) r = table.post();
    // Only a record still being inserted is cancelled, so no failing step leaves the table in
    // insert state.
    if (!r && table.state() == dbf::TableState::Insert)
        dbf::ignoreResult(table.cancel(),
                          "the failure is returned; cancelling only drops the unsaved buffer");
    return r;
}

bool ContactForm::storable(const QString& caption) const
{
    for (const ContactField& f : m_fields) {
        const QString field = QLatin1String(f.field);
        QWidget* editor = m_lines.value(field);
        if (field == m_memoField && m_memo) editor = m_memo;
        if (field == m_partnerField && m_partner) editor = m_partner;
        // Fields are checked in order, and only the first refusal is shown.
        const QString refusal = ui::TypedText::refusal(editor);
        if (refusal.isEmpty()) continue;
        ui::showFieldFault(editor, caption, refusal);
        return false;
    }
    return true;
}

void ContactForm::setReadOnly(const QString& field)
{
    // Only line editors are affected; the memo and the partner editor do not change.
    if (QLineEdit* line = m_lines.value(field)) line->setReadOnly(true);
}

void ContactForm::clear()
{
    for (QLineEdit* line : std::as_const(m_lines))
        line->clear();
    if (m_choice) m_choice->setCurrentIndex(-1);
    if (m_memo) m_memo->clear();
    if (m_partner) m_partner->clearChoice();
}

void ContactForm::bind(ui::FieldBinder& binder)
{
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it)
        binder.bind(it.value(), it.key());
    if (m_memo) binder.bind(m_memo, m_memoField);
    if (m_partner) binder.bind(m_partner, m_partnerField);
}

void ContactForm::refreshChoices()
{
    if (m_partner) m_partner->refresh();
}

bool ContactForm::eventFilter(QObject* watched, QEvent* event)
{
    // The memo is left out so that Enter there still starts a new line.
    if (event->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(watched) == nullptr) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true swallows the key, so it reaches neither the editor nor the dialog.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace masterdata
