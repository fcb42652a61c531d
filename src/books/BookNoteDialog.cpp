/*
 * Implements the read-only note viewer for the catalogue's current book. The fields are filled
 * from AZ and LEIR on each show rather than at construction. The dialog therefore shows the record
 * that is current when it opens. identifier and note read back what was last shown.
 */
#include "BookNoteDialog.h"

#include "dbf/Table.h"
#include "ui/CommandRow.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace books {

BookNoteDialog::BookNoteDialog(dbf::Table& books, QWidget* parent) : QDialog(parent), m_books(books)
{
    setObjectName(QStringLiteral("TForm28"));
    setWindowTitle(tr("Iktató könyv megjegyzése:"));
    m_identifier = new QLineEdit(this);
    m_identifier->setObjectName(QStringLiteral("DBEdit1"));
    m_identifier->setReadOnly(true);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("DBMemo1"));
    m_note->setReadOnly(true);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* form = new QFormLayout;
    form->addRow(tr("Azonosító"), m_identifier);
    form->addRow(tr("Leírás"), m_note);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(finish, 0, Qt::AlignRight);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

QString BookNoteDialog::identifier() const
{
    return m_identifier->text();
}

QString BookNoteDialog::note() const
{
    return m_note->toPlainText();
}

void BookNoteDialog::showEvent(QShowEvent* event)
{
    // The table gives std::string, converted with fromStdString, which reads the bytes as UTF-8.
    m_identifier->setText(QString::fromStdString(m_books.text("AZ")));
    m_note->setPlainText(QString::fromStdString(m_books.text("LEIR")));
    QDialog::showEvent(event);
}

} // namespace books
