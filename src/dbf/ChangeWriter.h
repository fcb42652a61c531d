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

    // A change that only adds records behind the counted ones (and their memos), with no other
    // header change, needs no undo journal: see writeAppend.
    static bool onlyAppends(const PendingChanges& changes, const DbfHeader& header);
    // Writes such a change: the header's append mark, fdatasync; the memo blocks and the memo
    // file's next free block, the new records (and the end mark) behind the counted ones, fdatasync
    // of both files; then the header's first bytes with the new count and date and the mark
    // cleared, fdatasync. Until the count lands the new records lie beyond the count, where every
    // reader ignores them and the next writer to hold the table alone cuts them, since the mark
    // says an append was in flight (UncountedRecords::settle); so a crash at any moment leaves the
    // old or the new table. The count sits inside the file's first disk sector, which a device
    // writes whole or not at all. undoFailed: the count write failed and the old count could not
    // be put back, so the disk may hold either; nothing more may be written until a reopen.
    Result writeAppend(const PendingChanges& changes, const DbfHeader& oldHeader, const DbfHeader& header,
                       std::string_view records, bool& undoFailed);

private:
    // Refuses a change when another writer wrote the table since this cursor read it.
    Result checkUnchanged(const PendingChanges& changes, const DbfHeader& oldHeader);
    // What lies behind the count on disk before a change writes there (UncountedRecords::settle).
    Result settleBehindCount();
    // After a failed append that left the old count on disk: cuts the records behind it and frees
    // the memo blocks appended.
    void forgetAppended(const PendingChanges& changes);
    // Takes the memo file's next free block and size as the file holds them now.
    void followMemoFile(const PendingChanges& changes);
    // Best effort, after a failed append whose records are cut (or never landed).
    void clearAppendMark();

    FileSystem& m_fs;
    int m_dbf;
    MemoFile* m_memo;
    TableJournal& m_journal;
    std::string m_path;
};

} // namespace dbf
