#pragma once

#include <QString>
#include <QStringList>

namespace backup {

// The data files a backup takes from the program directory: the program-wide tables in their fixed
// order with the current book's files among them. Not taken: the configuration, the book catalogue,
// the backup log itself, the registration dialog's working tables and the other books.
class BackupFileList
{
public:
    // The file names as the program knows them; bookTables: the .dbf paths (or names) of the
    // current book's registration, linked-file, stored-file and item tables, empty with no book.
    static QStringList names(const QStringList& bookTables);
    // The files of names that exist in dir, found without regard to letter case, as absolute paths
    // in the list's order (each at most once).
    static QStringList existing(const QString& dir, const QStringList& names);
    // The entry in dir whose name equals name without regard to letter case (the exact one first);
    // empty when there is none.
    static QString findIgnoringCase(const QString& dir, const QString& name);
};

} // namespace backup
