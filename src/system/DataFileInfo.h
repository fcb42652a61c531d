#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace data {
class DataModule;
}

namespace sys {

// Facts about the table files of the program directory: for one table its data, index and memo
// files with their sizes and its record counts, and the totals over all tables. Widget-free; the
// counts never touch a table's filter, cursor or order.
class DataFileInfo
{
public:
    struct Entry
    {
        const char* caption; // the entry of the dialog's list
        const char* object;  // the data module's table object
        bool memo;           // the table has a memo file
        bool book;           // one of the current book's tables
    };
    // The tables in the order of the dialog's list.
    static const std::vector<Entry>& entries();

    struct File
    {
        QString name; // file name without folder
        int64_t size; // -1 when the file cannot be read
        QDateTime modified;
    };
    struct Details
    {
        bool noBook = false;      // a book table while no book is chosen: nothing else is filled in
        bool countFailed = false; // the table is not open, so it has no counts
        File data, index;
        bool hasMemo = false;
        File memo;
        int64_t stored = 0;    // records in the file, deleted ones included
        int64_t available = 0; // records that are not deleted
        int64_t deleted() const { return stored - available; }
    };
    struct Totals
    {
        bool withBook = false; // the book's tables are part of the sums
        int64_t dataSize = 0, indexSize = 0, memoSize = 0;
        int64_t stored = 0, available = 0;
        int64_t deleted() const { return stored - available; }
    };

    // programDir: where the files are looked for (the configured program directory).
    DataFileInfo(data::DataModule& data, const QString& programDir) : m_data(data), m_programDir(programDir)
    {
    }

    Details details(size_t entry) const;
    Totals totals() const;
    // The files looked at since construction that could not be read, for telling the user once.
    const QStringList& unreadable() const { return m_unreadable; }

private:
    File file(const QString& name) const;

    data::DataModule& m_data;
    QString m_programDir;
    mutable QStringList m_unreadable;
};

} // namespace sys
