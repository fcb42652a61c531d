/*
 * Builds the book creation dialog and passes its four fields to BookService::create when "Tárol"
 * is pressed. The record counter is bound to the catalogue table given to the constructor. It is
 * reread on each show and after each successful store, so it tracks the number of books. Every
 * showing starts with empty fields. A refused create leaves the fields as typed and selects the
 * identifier for correction.
 */
#include "BookCreateDialog.h"

#include "BookService.h"

#include "ui/BusyCursor.h"
#include "ui/CommandRow.h"
#include "ui/RecordCounter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace books {

BookCreateDialog::BookCreateDialog(BookService& service, dbf::Table& books, QWidget* parent)
    : QDialog(parent), m_service(service)
{
    setObjectName(QStringLiteral("TForm26"));
    setWindowTitle(tr("Iktató könyv létrehozás:"));

    m_identifier = new QLineEdit(this);
    m_identifier->setObjectName(QStringLiteral("Edit1"));
    // The identifier's length bound is the service's constant, so the edit field and the service
    // share one limit.
    m_identifier->setMaxLength(BookService::MaxIdentifierLength);
    m_prefix = new QLineEdit(this);
    m_prefix->setObjectName(QStringLiteral("Edit2"));
    m_prefix->setMaxLength(5);
    m_suffix = new QLineEdit(this);
    m_suffix->setObjectName(QStringLiteral("Edit3"));
    m_suffix->setMaxLength(5);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("Memo1"));
    m_counter = new ui::RecordCounter(this);
    m_counter->setTable(&books);

    auto* form = new QFormLayout;
    form->addRow(tr("Azonosító"), m_identifier);
    form->addRow(tr("Előtag"), m_prefix);
    form->addRow(tr("Utótag"), m_suffix);
    form->addRow(tr("Leírás"), m_note);
    form->addRow(tr("Iktató könyvek száma száma"), m_counter);

    m_store = ui::commandButton(tr("Tárol"), "BitBtn1", this);
    m_reset = ui::commandButton(tr("Alaphelyzet"), "BitBtn2", this);
    QPushButton* finish = ui::commandButton(tr("Befejezés"), "BitBtn3", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_store);
    buttons->addWidget(m_reset);
    buttons->addStretch();
    buttons->addWidget(finish);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Enter in each single-line field moves focus to the next child, so the form can be filled in
    // order from the keyboard.
    for (QLineEdit* edit : {m_identifier, m_prefix, m_suffix})
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(m_store, &QPushButton::clicked, this, &BookCreateDialog::store);
    connect(m_reset, &QPushButton::clicked, this, &BookCreateDialog::clearFields);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void BookCreateDialog::showEvent(QShowEvent* event)
{
    // Clearing before the base show means each opening starts from empty fields, whatever the
    // previous session left behind.
    clearFields();
    // The count is reread on each show so it matches the catalogue at that moment.
    m_counter->refresh();
    QDialog::showEvent(event);
}

void BookCreateDialog::clearFields()
{
    m_identifier->clear();
    m_prefix->clear();
    m_suffix->clear();
    m_note->clear();
}

void BookCreateDialog::store()
{
    // The busy cursor is a local held until the function returns, on the refusal path as well as
    // the success path.
    const ui::BusyCursor busy;
    // The texts go to create in the order identifier, prefix, suffix, note. A false result returns
    // here with every field left as typed.
    if (!m_service.create(
            {m_identifier->text(), m_prefix->text(), m_suffix->text(), m_note->toPlainText()})) {
        // The refusals a user can put right are all about the identifier.
        m_identifier->setFocus(Qt::OtherFocusReason);
        m_identifier->selectAll();
        return;
    }
    // Only after a success are the fields emptied and the counter reread, ready for the next book.
    clearFields();
    m_counter->refresh();
}

} // namespace books
