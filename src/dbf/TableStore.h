#pragma once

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
// Its state is its own: a cursor changes records only through appendRecord, changeRecord,
// markDeleted and the batch calls, which keep the records in memory, the tags, the pending changes
// and the index file in step. Changes are made durable by commit() (or, inside a transaction, by
// stage/applyStaged/finishStaged). When a change is dropped or fails, the records in memory go back
// to the committed content and `reverted` is called so the views built on them are rebuilt.
class TableStore
{
public:
    // A commit changing more records than this (plus one in fifty of the table) leaves the index
    // file to be rewritten whole at close instead of changing it key by key.
    static constexpr size_t MaxInPlaceRecords = 1000;
    explicit TableStore(FileSystem* fs);

    static constexpr char DeletedMark = '*';
    static constexpr char LiveMark = ' ';

    // ---- the table as a whole ----
    FileSystem& fileSystem() const { return *fs; }
    const std::string& filePath() const { return path; }
    Result setFilePath(const std::string& dbfPath);
    // The catalogue's tags, used by the next open instead of the .mdx's tag list.
    void setTagDefinitions(std::vector<TagDef> defs);
    std::vector<TagDef> tagDefinitions() const { return open ? tagSet.defs() : tagDefs; }
    // An open table with no files, of this layout (nothing is opened when the layout is unusable).
    void openInMemory(const TableSchema& schema);
    // Opens the file set (recovering an interrupted change first) and reads the tag list.
    Result openFiles(OpenMode mode);
    // Commits what is pending, brings a stale .mdx up to date when allowed (writeIndex), and
    // closes the files; the table is closed even when that fails, and the result says so.
    Result closeFiles(bool writeIndex);
    bool isOpen() const { return open; }
    bool isExclusive() const { return exclusive; }
    bool isInMemory() const { return inMemory; }
    bool isReadOnly() const { return readOnly; }
    const DbfHeader& dbfHeader() const { return header; }
    const CodePage* textCodePage() const { return codePage.get(); }
    const RecordCodec& recordCodec() const { return *codec; }
    bool hasMemoFile() const { return memo != nullptr; }
    void clearMemoryMemos() { memoryMemos.clear(); }
    const TagSet& tags() const { return tagSet; }
    // After the records changed wholesale (pack, empty, reindex): every order is built anew.
    void forgetOrders() { tagSet.forget(); }

    // Called when a dropped or failed change put the records in memory back.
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
    void appendRecord(std::string_view bytes); // counted as well; for re-adding records of a pack in memory
    void clearRecords();
    int fieldIndex(std::string_view name) const;

    // ---- memos ----
    std::string memoOf(std::string_view rec, int field) const;
    Result readMemoOf(std::string_view rec, int field, std::string& out) const;
    // Stores an edit buffer's memos in fresh blocks and points the buffer at them.
    void placeMemos(std::string& buffer, std::map<int, std::string>& memos);
    // The memo file numbers its blocks with 32 bits: the memos must fit behind the ones placed.
    bool memosFit(const std::map<int, std::string>& memos) const;

    // ---- tags ----
    // Writes the .mdx whole from the orders in memory (pack, empty, reindex, or a stale one at close).
    Result writeMdxNow();

    // ---- storing records ----
    // Each change takes the record into memory and the tags, and commits it at once unless a
    // batch is open. A failed commit leaves memory and files as before the change.
    // Appends buffer (its memos placed in fresh blocks first) as a new record, numbered recno.
    Result appendRecord(std::string& buffer, std::map<int, std::string>& memos, RecNo& recno);
    // Stores buffer over record r; editedFrom: the record as the edit began from. moved: the tags
    // whose key the change moved the record in.
    Result changeRecord(RecNo r, std::string& buffer, std::map<int, std::string>& memos,
                        std::string_view editedFrom, std::vector<int>& moved);
    Result markDeleted(RecNo r, bool deleted);
    // A batch keeps changes in memory until commitBatch (see Table::beginBatch).
    bool inBatch() const { return m_batch; }
    Result beginBatch();
    Result commitBatch();
    void rollbackBatch();
    // Ends a batch without committing: the caller commits through stage/applyStaged/finishStaged.
    void leaveBatch() { m_batch = false; }

    // ---- changes ----
    bool hasPendingChanges() const;
    // Forgets pending changes that change nothing.
    void dropEmptyChanges();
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
    // memos: the memo fields' contents of the new records, asked for one by one.
    Result rewrite(std::string newData, const FileSetRewriter::MemoSource& memos);
    // Takes the file as another program may have changed it; changed tells whether it had.
    // beforeReplace runs just before the records in memory are replaced.
    Result reread(bool& changed, const std::function<void()>& beforeReplace);
    // Renames the closed table's file set (see Table::rename).
    Result rename(const std::string& newBase);

private:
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

    TagSet tagSet;
    // Size and modification time of the .dbf as this cursor last left or read it: when they differ
    // at close, someone else wrote the table and this cursor's orders may not match it.
    uint64_t knownDbfSize = 0;
    int64_t knownDbfMtime = 0;

    void releaseFiles();
    // The digest the index file's stamp carries for the records as this cursor has them (see
    // RecordsDigest::forStamp).
    uint64_t stampDigest();
    // Records the in-place changes of a commit among the watched records.
    void watch(const PendingChanges& changes);
    void defineTags(std::vector<TagDef> defs);
    void readMdxOrders();
    void beginChanges();
    void rememberBefore(RecNo r);
    // bytes: the record as the change began from (an edit started earlier).
    void rememberBefore(RecNo r, std::string_view bytes);
    Result load(OpenMode mode);
    void rememberDbfStamp();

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
    void replaceRecord(RecNo r, std::string_view bytes);
    Result commitUnlessBatch();
    // After a commit of changes: the .mdx follows them (see mdxCurrent).
    void followMdx(const PendingChanges& changes);
    Result updateMdx(const PendingChanges& changes);
    Result placeableInPlace(size_t tag, std::string_view record) const;
    // The records of the table as just read (header.recordCount of them).
    void takeRecords(RecordArea&& records);
    // Counts up to count records, dropping the digest's share of the ones cut off.
    void cutRecords(RecNo count);
    Result commitAppend();
    Result lockForCommit(FileLock kind = FileLock::Exclusive);
    void unlockCommit();
    ChangeWriter writer();

    Staged m_staged;
    PendingChanges pending;
    bool m_batch = false;
    bool m_commitLocked = false;
    // Nobody else wrote the .dbf between this cursor's last commit (or reading) and the commit
    // under way: found when the commit lock is taken.
    bool m_dbfAsKnown = false;
    // The .mdx on disk holds the tags of the committed records: every commit keeps it so, changing
    // the nodes of the keys involved in place; only when that cannot be done (another writer wrote
    // the table, the file is damaged, see followMdx) is it left stale, to be rewritten at close.
    // m_mdxPath, m_mdxTags, m_mdxStamp: that file, its tags and the stamp it carries.
    bool m_mdxCurrent = false;
    std::string m_mdxPath;
    std::vector<MdxTag> m_mdxTags;
    MdxStamp m_mdxStamp;
    // The records changed in place lately (see MdxStamp::watched).
    std::vector<RecNo> m_watched;
    // A commit found the table written by someone else since this cursor last read or wrote it:
    // its orders may not describe the file, so they never go into a stamped index file.
    bool m_othersWrote = false;
    // The digest of every record (RecordsDigest::ofRecords), known for a table small enough to be
    // digested whole when read: how a reread or a close tells that another program changed records
    // behind this cursor whatever the file's size and time stamp say.
    bool m_digestKnown = false;
    uint64_t m_digest = 0;
};

} // namespace dbf
