/*
 * Makes the book service and the book dialogs over the catalogue table "tbl_Iktkonyv", then hands
 * out openers by object name. The note dialog is made first because both list dialogs hold it by
 * reference. The choice and closing lists differ only in their Kind and in the service call their
 * action runs.
 */
#include "BookDialogs.h"

#include "BookCreateDialog.h"
#include "BookListDialog.h"
#include "BookNoteDialog.h"
#include "BookService.h"

#include "data/DataModule.h"

#include <QWidget>

namespace books {

BookDialogs::BookDialogs(data::DataModule& data, CurrentBookHooks hooks, QWidget* parent)
    : QObject(parent), m_service(std::make_unique<BookService>(data, std::move(hooks)))
{
    dbf::Table& books = data.table("tbl_Iktkonyv");
    m_note = new BookNoteDialog(books, parent);
    m_create = new BookCreateDialog(*m_service, books, parent);
    m_choice = new BookListDialog(
        BookListDialog::choice(), books, *m_note, [this] { m_service->chooseCurrent(); }, parent);
    m_closing = new BookListDialog(
        BookListDialog::closing(), books, *m_note, [this] { m_service->closeCurrent(); }, parent);
}

BookDialogs::~BookDialogs() = default;

void BookDialogs::registerOpeners(const OpenerSink& sink)
{
    // Each opener runs its dialog modally. The note dialog gets no opener and is reached from the
    // lists.
    sink(QStringLiteral("TForm26"), [this] { m_create->exec(); });
    sink(QStringLiteral("TForm29"), [this] { m_choice->exec(); });
    sink(QStringLiteral("TForm27"), [this] { m_closing->exec(); });
}

BookDialogs& registerCommands(data::DataModule& data, CurrentBookHooks hooks, const OpenerSink& sink,
                              QWidget* parent)
{
    auto* dialogs = new BookDialogs(data, std::move(hooks), parent);
    dialogs->registerOpeners(sink);
    return *dialogs;
}

} // namespace books
