#include "ChangeWriter.h"

#include "ByteOrder.h"
#include "FileSystem.h"
#include "MemoFile.h"
#include "TableJournal.h"
#include "UncountedRecords.h"

namespace dbf {

namespace {

constexpr char EndOfData = 0x1A;

Journal undoJournal(const PendingChanges& p, const DbfHeader& oldHeader, const DbfHeader& header,
                    const Journal& identity, bool withMemo)
{
    Journal j;
    j.kind = Journal::Kind::Undo;
    j.layoutHash = identity.layoutHash;
    j.dbfIdentity = identity.dbfIdentity;
    j.superJournal = identity.superJournal;
    j.newDbfSize = header.fileSize();
    j.dbfSize = p.oldDbfSize;
    j.dbtSize = withMemo ? p.oldDbtSize : 0;
    j.images.push_back({Journal::FileId::Dbf, 0, oldHeader.prefix()});
    if (p.oldDbfSize > 0) // the end mark the appended records overwrite
        j.images.push_back({Journal::FileId::Dbf, p.oldDbfSize - 1, std::string(1, EndOfData)});
    for (const auto& [r, bytes] : p.before)
        j.images.push_back(
            {Journal::FileId::Dbf, oldHeader.headerLength + uint64_t(r - 1) * oldHeader.recordLength, bytes});
    if (withMemo) {
        std::string number(4, '\0');
        writeLe32(number, 0, p.oldNextFree);
        j.images.push_back({Journal::FileId::Dbt, 0, number});
    }
    return j;
}

} // namespace

Result ChangeWriter::checkUnchanged(const PendingChanges& p, const DbfHeader& oldHeader)
{
    // Another cursor or program may have written the table since this one read it. Writing now
    // would overwrite its appended records, its memo blocks or its edits, so the change is refused
    // until the table is refreshed.
    const Result changedElsewhere{ErrorCode::FileLocked,
                                  m_path + " was changed by another program; refresh it first"};
    std::string onDisk(DbfHeader::PrefixSize, '\0');
    if (Result r = m_fs.readExact(m_dbf, 0, onDisk.data(), onDisk.size()); !r) return r;
    if (readLe32(onDisk, 4) != p.oldCount) return changedElsewhere;
    for (const auto& [r, bytes] : p.before) {
        std::string stored(bytes.size(), '\0');
        if (Result read =
                m_fs.readExact(m_dbf, oldHeader.headerLength + uint64_t(r - 1) * oldHeader.recordLength,
                               stored.data(), stored.size());
            !read)
            return read;
        if (stored != bytes) return changedElsewhere;
    }
    if (m_memo && !p.memoTail.empty()) {
        // New memo blocks were placed behind the end this cursor knew.
        uint32_t nextFree = 0;
        uint64_t size = 0;
        if (Result r = m_memo->readState(nextFree, size); !r) return r;
        if (nextFree != p.oldNextFree || size != p.oldDbtSize) return changedElsewhere;
    }
    return {};
}

Result ChangeWriter::settleBehindCount()
{
    // The commit lock is held, so no append is in flight: a mark still set is a dead writer's, and
    // the records it left behind the count go before this change writes there. Records behind the
    // count without the mark are damage, which a change written there would overwrite.
    return UncountedRecords::settle(m_fs, m_dbf, m_path);
}

Result ChangeWriter::prepare(const PendingChanges& p, const DbfHeader& oldHeader, const DbfHeader& header,
                             const Journal& identity, Journal& undo)
{
    if (Result r = checkUnchanged(p, oldHeader); !r) return r;
    if (Result r = settleBehindCount(); !r) return r;
    // The memo file is only part of the undo when memos are appended: otherwise it stays untouched,
    // and so does whatever another writer appended to it.
    undo = undoJournal(p, oldHeader, header, identity, m_memo != nullptr && !p.memoTail.empty());
    return m_journal.record(undo);
}

Result ChangeWriter::apply(const PendingChanges& p, const DbfHeader& header, std::string_view records)
{
    const size_t length = header.recordLength;
    if (m_memo && !p.memoTail.empty()) {
        if (Result r = m_memo->append(p.oldNextFree, p.memoTail); !r) return r;
    }
    // Changed records in place, then the appended ones in one piece.
    for (const auto& [r, old] : p.before) {
        const std::string_view record = records.substr(size_t(r - 1) * length, length);
        if (Result w =
                m_fs.write(m_dbf, header.headerLength + uint64_t(r - 1) * length, record.data(), length);
            !w)
            return w;
    }
    if (header.recordCount > p.oldCount) {
        std::string tail(records.substr(size_t(p.oldCount) * length));
        tail += EndOfData;
        if (Result r = m_fs.write(m_dbf, header.headerLength + uint64_t(p.oldCount) * length, tail.data(),
                                  tail.size());
            !r)
            return r;
    }
    const std::string prefix = header.prefix();
    if (Result r = m_fs.write(m_dbf, 0, prefix.data(), prefix.size()); !r) return r;
    if (m_memo && !p.memoTail.empty()) {
        if (Result r = m_fs.sync(m_memo->handle()); !r) return r;
    }
    return m_fs.sync(m_dbf);
}

Result ChangeWriter::retire()
{
    return m_journal.retire();
}

Result ChangeWriter::rollBack(const PendingChanges& p, const Journal& undo, bool touched)
{
    if (m_memo) m_memo->resetTo(p.oldNextFree, p.oldDbtSize);
    // A journal of data never touched must go too: played back later, after other programs changed
    // the table, it would undo their work.
    if (touched) {
        if (Result r = undo.undo(m_fs, m_dbf, m_memo ? m_memo->handle() : -1); !r) return r;
    }
    return m_journal.retire();
}

bool ChangeWriter::onlyAppends(const PendingChanges& p, const DbfHeader& header)
{
    return p.before.empty() && !p.headerChanged && header.recordCount > p.oldCount && p.oldDbfSize > 0;
}

Result ChangeWriter::writeAppend(const PendingChanges& p, const DbfHeader& oldHeader, const DbfHeader& header,
                                 std::string_view records, bool& undoFailed)
{
    undoFailed = false;
    if (Result r = checkUnchanged(p, oldHeader); !r) return r;
    if (Result r = settleBehindCount(); !r) return r;
    // The append mark is durable before any record lands behind the count: records found there
    // later without it were never written as an append, and are kept as damage rather than cut.
    const char inFlight = 1;
    Result result = m_fs.write(m_dbf, UncountedRecords::AppendMarkOffset, &inFlight, 1);
    if (result) result = m_fs.syncData(m_dbf);
    if (!result) {
        clearAppendMark();
        return result;
    }
    const bool withMemo = m_memo && !p.memoTail.empty();
    if (withMemo) result = m_memo->append(p.oldNextFree, p.memoTail);
    if (result) {
        const size_t length = header.recordLength;
        std::string tail(records.substr(size_t(p.oldCount) * length));
        tail += EndOfData;
        result =
            m_fs.write(m_dbf, header.headerLength + uint64_t(p.oldCount) * length, tail.data(), tail.size());
    }
    // The memo blocks and the memo file's next free block are durable before any record pointing at
    // them can be counted. A crash before the count leaves them unused (the space is lost until
    // the next pack), never handed out twice.
    // Data syncs: an append changes the files' sizes, which they make durable with the data, and a
    // changed size makes the index file's stamp stale whatever the time stamps say after a crash.
    if (result && withMemo) result = m_fs.syncData(m_memo->handle());
    if (result) result = m_fs.syncData(m_dbf);
    if (!result) {
        // The count on disk is still the old one; what landed of the records is ignored by every
        // reader, and only tidied here.
        forgetAppended(p);
        return result;
    }
    // The new count and the cleared mark land together: both lie in the file's first sector.
    const std::string prefix = header.prefix();
    result = m_fs.write(m_dbf, 0, prefix.data(), prefix.size());
    if (result) result = m_fs.syncData(m_dbf);
    if (result) return result;
    // The new count may or may not be on disk: the old one goes back, so the files agree with the
    // records in memory, which return to the committed content.
    const std::string oldPrefix = oldHeader.prefix();
    Result back = m_fs.write(m_dbf, 0, oldPrefix.data(), oldPrefix.size());
    if (back) back = m_fs.syncData(m_dbf);
    if (!back) {
        // The new records may be counted: their memos stay where they are.
        undoFailed = true;
        followMemoFile(p);
        return result;
    }
    forgetAppended(p);
    return result;
}

void ChangeWriter::forgetAppended(const PendingChanges& p)
{
    // Best effort: records behind the count are harmless, and the next open cuts them anyway while
    // the append mark stands. So the mark goes only once the cut is durable.
    const char end = EndOfData;
    Result cut = m_fs.write(m_dbf, p.oldDbfSize - 1, &end, 1);
    if (cut) cut = m_fs.truncate(m_dbf, p.oldDbfSize);
    if (cut) cut = m_fs.syncData(m_dbf);
    if (cut) clearAppendMark();
    if (m_memo && !p.memoTail.empty()) {
        // No counted record points at the appended memo blocks: they are free again.
        std::string number(4, '\0');
        writeLe32(number, 0, p.oldNextFree);
        if (m_fs.write(m_memo->handle(), 0, number.data(), number.size()))
            ignoreResult(m_fs.truncate(m_memo->handle(), p.oldDbtSize),
                         "unused blocks past the next free one are only space, reclaimed by a pack");
    }
    followMemoFile(p);
}

void ChangeWriter::followMemoFile(const PendingChanges& p)
{
    // The next change compares the memo file with what this cursor knows of it: that must be what
    // the file holds now, whatever of the undo above succeeded.
    if (!m_memo) return;
    uint32_t nextFree = p.oldNextFree;
    uint64_t size = p.oldDbtSize;
    if (!m_memo->readState(nextFree, size)) nextFree = p.oldNextFree, size = p.oldDbtSize;
    m_memo->resetTo(nextFree, size);
}

void ChangeWriter::clearAppendMark()
{
    const char clear = 0;
    // Left standing, the mark only has the next open look behind the count, and cut what an
    // append left there.
    if (m_fs.write(m_dbf, UncountedRecords::AppendMarkOffset, &clear, 1))
        ignoreResult(m_fs.syncData(m_dbf), "a stale append mark is cleared at the next open");
}

Result ChangeWriter::write(const PendingChanges& p, const DbfHeader& oldHeader, const DbfHeader& header,
                           std::string_view records, const Journal& identity, bool& undoFailed)
{
    undoFailed = false;
    Journal undo;
    Result result = prepare(p, oldHeader, header, identity, undo);
    if (!result) {
        // The journal may be on disk though its fsync failed; it must not outlive this call.
        if (!undo.images.empty())
            ignoreResult(rollBack(p, undo, false),
                         "no file was touched yet: a journal left behind holds only what is there");
        return result;
    }
    result = apply(p, header, records);
    if (result) result = retire();
    if (result) return result;
    undoFailed = !rollBack(p, undo, true);
    return result;
}

} // namespace dbf
