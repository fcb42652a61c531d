#pragma once

#include "CurrentBookHooks.h"
#include "NewBook.h"

#include "dbf/Result.h"

#include <QString>
#include <QStringList>

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace books {

// The life of a registration book without any widget: creating its catalogue record and its four
// tables from the templates, choosing it as the current book, and closing it. Every refusal and
// failure is told to the user through the services with the program's messages; the methods return
// whether the step went through.
class BookService
{
public:
    BookService(data::DataModule& data, CurrentBookHooks hooks);

    static constexpr int MaxIdentifierLength = 15;

    bool create(const NewBook& book);
    // Chooses the book of the catalogue's current record. Until the book's files are known to be
    // there nothing changes, so a book chosen before stays chosen.
    bool chooseCurrent();
    // Closes the book of the catalogue's current record; false when the user declined or it failed.
    bool closeCurrent();

    // Whether the open registration table belongs to the book with this identifier.
    bool isCurrentBook(const QString& identifier) const;
    // The identifier becomes part of file names, so some characters may not appear in it.
    static bool hasForbiddenCharacter(const QString& identifier);

private:
    bool identifierTaken(const QString& identifier);
    bool addCatalogueRecord(const NewBook& book);
    // made collects the files made on the way, so a failed creation can take them back.
    bool copyTemplates(const QString& programDir, QStringList& made);
    bool renameCopies(const QString& programDir, const QString& identifier, QStringList& made);
    // Removes the files made and the catalogue row of a book whose tables could not be made.
    void undoCreation(const QString& identifier, const QStringList& made);
    bool markClosed();
    void reportEngineError(const QString& caption, const dbf::Result& result);

    data::DataModule& m_data;
    dbf::Table& m_books;
    CurrentBookHooks m_hooks;
};

} // namespace books
