/*
 * Implements the shared modify dialog, which takes over a form and binds its editors to the table
 * through one FieldBinder. It lays out the extra row, the form, the record counter and the
 * navigator. Each show rereads the partner choices and the bound values, so the dialog reflects
 * the current record every time it opens. Every way of closing goes through finish, which posts a
 * pending edit before accepting.
 */
#include "ContactRecordEditor.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"

#include "ContactForm.h"

#include "dbf/Table.h"
#include "ui/FieldBinder.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace masterdata {

ContactRecordEditor::ContactRecordEditor(dbf::Table& table, ContactForm* form, QWidget* parent)
    : QDialog(parent), m_table(table), m_form(form)
{
    // The form arrives without a parent; reparenting makes the dialog own and delete it.
    m_form->setParent(this);
    m_binder = new ui::FieldBinder(m_table, this);
    m_form->bind(*m_binder);

    m_navigator = new ui::RecordNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    m_navigator->setTable(&m_table);
    using B = ui::RecordNavigator::Button;
    // Only moving, post and cancel stay visible, so records are neither inserted nor deleted from
    // this dialog.
    for (B hidden : {B::Insert, B::Delete, B::Edit, B::Refresh})
        m_navigator->setButtonVisible(hidden, false);
    m_navigator->button(B::Post)->setToolTip(tr("Rekord tárolása"));
    m_navigator->button(B::Cancel)->setToolTip(tr("Elvetés"));

    m_counter = new ui::RecordCounter(this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    m_extra = new QHBoxLayout;
    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(new QLabel(tr("Tárolt rekordok száma"), this));
    counterRow->addWidget(m_counter);
    counterRow->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addStretch();
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_extra);
    layout->addWidget(m_form);
    layout->addLayout(counterRow);
    layout->addLayout(bottom);

    connect(finish, &QPushButton::clicked, this, &ContactRecordEditor::finish);
}

ContactRecordEditor::~ContactRecordEditor() = default;

void ContactRecordEditor::showEvent(QShowEvent* event)
{
    m_form->refreshChoices();
    m_binder->load();
    m_counter->setTable(&m_table);
    m_navigator->updateButtons();
    QDialog::showEvent(event);
}

bool ContactRecordEditor::setField(const char* field, const QString& value)
{
    // From browse the record is first put into edit, and if that fails nothing is written; in any
    // other state the text is set directly.
    if (m_table.state() == dbf::TableState::Browse && !m_table.edit()) return false;
    if (!m_table.setText(field, value.toStdString())) return false;
    // The editors are reloaded so they show the value just set.
    m_binder->load();
    return true;
}

void ContactRecordEditor::reject()
{
    // Escape and the window's close button arrive here, so they post a pending change just as
    // "Befejezés" does.
    finish();
}

void ContactRecordEditor::finish()
{
    if (m_table.state() == dbf::TableState::Edit) {
        const dbf::Result r = m_table.post();
        if (!r) {
            // An Aborted post shows no message. Any failed post returns before accept, so the
            // dialog stays open with the record still in edit.
            if (r.code() != dbf::ErrorCode::Aborted) ui::showEngineError(r, tr("Hiba történt:"));
            return;
        }
    }
    QDialog::accept();
}

} // namespace masterdata
