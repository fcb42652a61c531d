#pragma once

#include "DbfHeader.h"
#include "Journal.h"
#include "PendingChanges.h"
#include "Result.h"

#include <string>
#include <string_view>

namespace dbf {

class FileSystem;
class MemoFile;
class TableJournal;

// Writes a table's pending changes to its files so that they become durable as a whole, in three
// steps: prepare (check the files are as this cursor left them, record the undo journal), apply
// (memos, records and header, fsync'ed) and retire (empty the journal). A transaction over several
// tables runs each step for every member before the next. The caller holds the table's commit
// lock throughout. When a step fails, rollBack puts the files back (or, if that fails too, the
// journal is left for the next open).
class ChangeWriter
{
public:
    ChangeWriter(FileSystem& fs, int dbf, MemoFile* memo, TableJournal& journal, std::string dbfPath)
        : m_fs(fs), m_dbf(dbf), m_memo(memo), m_journal(journal), m_path(std::move(dbfPath))
    {
    }

    // oldHeader: the header as on disk. identity: the table's identity and super-journal, copied
    // into the undo journal, which is returned in undo.
    Result prepare(const PendingChanges& changes, const DbfHeader& oldHeader, const DbfHeader& header,
                   const Journal& identity, Journal& undo);
    // header: the new one; records: every record of the table.
    Result apply(const PendingChanges& changes, const DbfHeader& header, std::string_view records);
    Result retire();
    // Puts the files back after a failed step (touched: apply had started) and forgets the memo
    // blocks appended. Fails when the files could not be put back.
    Result rollBack(const PendingChanges& changes, const Journal& undo, bool touched);

    // All steps for a change of one table. undoFailed: the change failed and could not be put back
    // either; the journal waits for the next open.
    Result write(const PendingChanges& changes, const DbfHeader& oldHeader, const DbfHeader& header,
                 std::string_view records, const Journal& identity, bool& undoFailed);

private:
    // Refuses a change when another writer wrote the table since this cursor read it.
    Result checkUnchanged(const PendingChanges& changes, const DbfHeader& oldHeader);

    FileSystem& m_fs;
    int m_dbf;
    MemoFile* m_memo;
    TableJournal& m_journal;
    std::string m_path;
};

} // namespace dbf
