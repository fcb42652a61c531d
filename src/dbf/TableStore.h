#pragma once

#include "BackgroundDigest.h"
#include "ChangeWriter.h"
#include "CodePage.h"
#include "DbfHeader.h"
#include "FileSetRewriter.h"
#include "FileSystem.h"
#include "Journal.h"
#include "MemoFile.h"
#include "PendingChanges.h"
#include "RecordArea.h"
#include "RecordCodec.h"
#include "Table.h"
#include "TableJournal.h"
#include "TagSet.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

// The stored side of a table: its file set (locks, recovery, the records in memory, memos, the
// production index) and the way changes become durable (pending changes, the three commit steps,
// rewriting the file set for pack and empty). It knows nothing of cursors, filters or order; the
// table's row view and cursor read the records through it.
//
// Changes are collected in `pending` and made durable by commit() (or, inside a transaction, by
// stage/applyStaged/finishStaged). When a change is dropped or fails, the records in memory go back
// to the committed content and `reverted` is called so the views built on them are rebuilt.
class TableStore
{
public:
    // Tables from this size on have their opening digest worked out on a second thread.
    static constexpr size_t BackgroundDigestBytes = size_t{8} << 20;
    explicit TableStore(FileSystem* fs);

    static constexpr char DeletedMark = '*';
    static constexpr char LiveMark = ' ';

    FileSystem* fs;

    // ---- file set ----
    std::string path;
    std::vector<TagDef> tagDefs; // the catalogue's, when given
    bool tagDefsGiven = false;
    bool open = false;
    bool exclusive = false;
    bool inMemory = false;
    bool readOnly = false;
    DbfHeader header;
    std::unique_ptr<CodePage> codePage;
    std::unique_ptr<RecordCodec> codec;
    RecordArea data; // every record, in file order; changed only through the record functions below
    FileHandle dbf;
    TableJournal journal;
    std::unique_ptr<MemoFile> memo;
    std::vector<std::string> memoryMemos; // memos of in-memory tables, block n at n - 1
    // Identity of the open .dbf, recorded in each journal so it is never played back onto another
    // table: the hash of its field descriptors and its device and inode.
    uint64_t layoutHash = 0;
    uint64_t dbfIdentity = 0;
    // A change failed and could not be put back: the files are half written and only the journal
    // knows the way back, so nothing more is written until a reopen has played it back.
    bool broken = false;

    // ---- production index ----
    TagSet tagSet;
    bool mdxCurrent = false;
    // Size and modification time of the .dbf as this cursor last left or read it: when they differ
    // at close, someone else wrote the table and this cursor's orders may not match it.
    uint64_t knownDbfSize = 0;
    int64_t knownDbfMtime = 0;

    // ---- changes ----
    PendingChanges pending;
    bool batch = false;
    std::function<void()> reverted;

    // ---- records ----
    RecNo count() const { return header.recordCount; }
    size_t recordLength() const { return header.recordLength; }
    std::string_view record(RecNo r) const
    {
        return {data.data() + size_t(r - 1) * recordLength(), recordLength()};
    }
    bool validRecord(RecNo r) const { return open && r >= 1 && r <= count(); }
    bool deletedAt(RecNo r) const;
    void setDeleted(RecNo r, bool deleted);
    void appendRecord(std::string_view bytes); // counted as well
    void replaceRecord(RecNo r, std::string_view bytes);
    void clearRecords();
    // The records' digest as this cursor has them (see RecordsDigest): the index file's stamp, and
    // how a reread or a close tells that another program changed records behind this cursor. Waits
    // for the digest a large table's opening left to a second thread.
    uint64_t digest();
    int fieldIndex(std::string_view name) const;

    // ---- memos ----
    std::string memoOf(std::string_view rec, int field) const;
    Result readMemoOf(std::string_view rec, int field, std::string& out) const;
    // Stores an edit buffer's memos in fresh blocks and points the buffer at them.
    void placeMemos(std::string& buffer, std::map<int, std::string>& memos);
    // The memo file numbers its blocks with 32 bits: the memos must fit behind the ones placed.
    bool memosFit(const std::map<int, std::string>& memos) const;

    // ---- tags ----
    void defineTags(std::vector<TagDef> defs);
    void readMdxOrders();
    Result writeMdxNow();

    // ---- changes ----
    void beginChanges();
    void rememberBefore(RecNo r);
    // bytes: the record as the change began from (an edit started earlier).
    void rememberBefore(RecNo r, std::string_view bytes);
    bool hasPendingChanges() const;
    // Makes the pending changes durable, or undoes them in the files and in memory.
    Result commit();
    // Drops the pending changes: the memory shows the committed content again.
    void discardPending();
    // The steps of a commit inside a transaction (see ChangeWriter).
    Result stage(const std::string& superJournal);
    Result applyStaged();
    Result finishStaged(bool retire);
    void abandonStaged();
    bool staging() const { return m_staged.active; }

    Result requireOpen() const;
    // Neither read-only nor stopped by a change that could not be put back.
    Result requireWritable() const;
    Result requireChangeable() const;
    Result requireExclusive() const;

    // ---- opening and rewriting ----
    Result load(OpenMode mode);
    void closeFiles();
    // memos: the memo fields' contents of the new records, asked for one by one.
    Result rewrite(std::string newData, const FileSetRewriter::MemoSource& memos);
    // Takes the file as another program may have changed it; changed tells whether it had.
    // beforeReplace runs just before the records in memory are replaced.
    Result reread(bool& changed, const std::function<void()>& beforeReplace);
    void rememberDbfStamp();
    // Renames the closed table's file set (see Table::rename).
    Result rename(const std::string& newBase);

private:
    // A change between its steps (see ChangeWriter): what it changed, and the header as it was.
    struct Staged
    {
        bool active = false;
        PendingChanges changes;
        DbfHeader beforeStamp;
        Journal undo;
        bool touched = false;
    };

    void restoreMemory(const PendingChanges& p, const DbfHeader& oldHeader);
    // The records of the table as just read (header.recordCount of them).
    void takeRecords(RecordArea&& records);
    // Counts up to count records, dropping the digest's share of the ones cut off.
    void cutRecords(RecNo count);
    Result commitAppend();
    Result lockForCommit(FileLock kind = FileLock::Exclusive);
    void unlockCommit();
    ChangeWriter writer();

    Staged m_staged;
    bool m_commitLocked = false;
    uint64_t m_digest = 0;
    // Declared after `data`, so it stops before the records go.
    BackgroundDigest m_openingDigest;
};

} // namespace dbf
