#pragma once

#include "DbfHeader.h"
#include "PendingChanges.h"
#include "Result.h"

#include <string>
#include <string_view>

namespace dbf {

class FileSystem;
class Journal;
class MemoFile;
class TableJournal;

// Writes a table's pending changes to its files so that they become durable as a whole: the undo
// journal first, then memos, records and header, fsync, and the journal retired. When a step fails
// the files are put back (or, if that fails too, the journal is left for the next open).
class ChangeWriter
{
public:
    ChangeWriter(FileSystem& fs, int dbf, MemoFile* memo, TableJournal& journal, std::string dbfPath)
        : m_fs(fs), m_dbf(dbf), m_memo(memo), m_journal(journal), m_path(std::move(dbfPath))
    {
    }

    // oldHeader: the header as on disk; header: the new one; records: every record of the table.
    Result write(const PendingChanges& changes, const DbfHeader& oldHeader, const DbfHeader& header,
                 std::string_view records);

private:
    Result writeAll(const PendingChanges& changes, const Journal& undo, const DbfHeader& header,
                    std::string_view records, bool& touched);

    FileSystem& m_fs;
    int m_dbf;
    MemoFile* m_memo;
    TableJournal& m_journal;
    std::string m_path;
};

} // namespace dbf
