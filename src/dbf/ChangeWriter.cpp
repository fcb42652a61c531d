#include "ChangeWriter.h"

#include "ByteOrder.h"
#include "FileSystem.h"
#include "Journal.h"
#include "MemoFile.h"
#include "TableJournal.h"

namespace dbf {

namespace {

constexpr char EndOfData = 0x1A;

Journal undoJournal(const PendingChanges& p, const DbfHeader& oldHeader, bool withMemo)
{
    Journal j;
    j.kind = Journal::Kind::Undo;
    j.dbfSize = p.oldDbfSize;
    j.dbtSize = p.oldDbtSize;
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

Result ChangeWriter::write(const PendingChanges& changes, const DbfHeader& oldHeader, const DbfHeader& header,
                           std::string_view records)
{
    const Journal undo = undoJournal(changes, oldHeader, m_memo != nullptr);
    bool touched = false;
    Result result = writeAll(changes, undo, header, records, touched);
    if (result) return result;
    // A journal of data never touched must go too: played back later, after other programs changed
    // the table, it would undo their work.
    if (!touched || undo.undo(m_fs, m_dbf, m_memo ? m_memo->handle() : -1)) m_journal.retire();
    if (m_memo) m_memo->resetTo(changes.oldNextFree, changes.oldDbtSize);
    return result;
}

Result ChangeWriter::writeAll(const PendingChanges& p, const Journal& undo, const DbfHeader& header,
                              std::string_view records, bool& touched)
{
    touched = false;
    const size_t length = header.recordLength;
    // Records are appended after the count this table knows; if another program appended in the
    // meantime, writing now would overwrite its records.
    std::string onDisk(DbfHeader::PrefixSize, '\0');
    if (Result r = m_fs.readExact(m_dbf, 0, onDisk.data(), onDisk.size()); !r) return r;
    if (readLe32(onDisk, 4) != p.oldCount)
        return {ErrorCode::FileLocked, m_path + " was changed by another program; refresh it first"};
    if (Result r = m_journal.record(undo); !r) return r;
    touched = true;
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
    if (m_memo) {
        if (Result r = m_fs.sync(m_memo->handle()); !r) return r;
    }
    if (Result r = m_fs.sync(m_dbf); !r) return r;
    return m_journal.retire();
}

} // namespace dbf
