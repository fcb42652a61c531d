/*
 * Turns table names into the list of files a backup archives. names passes the book's tables
 * through RestorableFiles::backupNames, and existing maps each name onto a file actually present
 * in the directory.
 */
#include "BackupFileList.h"

#include "backup/restore/RestorableFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace backup {

QStringList BackupFileList::names(const QStringList& bookTables)
{
    std::vector<std::string> tables;
    for (const QString& table : bookTables)
        tables.push_back(table.toStdString());
    QStringList out;
    for (const std::string& name : RestorableFiles::backupNames(tables))
        out << QString::fromStdString(name);
    return out;
}

QString BackupFileList::findIgnoringCase(const QString& dir, const QString& name)
{
    const QDir folder(dir);
    // An exact match wins without listing the directory. Otherwise the first entry, in listing
    // order, that matches ignoring case is taken.
    if (QFileInfo(folder.filePath(name)).isFile()) return name;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

QStringList BackupFileList::existing(const QString& dir, const QStringList& names)
{
    const QDir folder(dir);
    QStringList out;
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString found = findIgnoringCase(dir, name);
        // Duplicates are dropped on the found name: "A.DBF" and "a.dbf" both resolving to "a.dbf"
        // give one path.
        if (found.isEmpty() || seen.contains(found)) continue;
        seen.insert(found);
        out << folder.filePath(found);
    }
    return out;
}

} // namespace backup
