/*
 * Builds the rewritten table as temporary files beside the real ones, then swaps them in.
 * writeNewFiles runs first: it writes the memo file, which renumbers each record's memo blocks,
 * then the .dbf with header, records and end mark. It syncs both files and the folder and keeps
 * the new header's layout hash. swapIn then puts a renames journal on disk, carries out the
 * renames and retires the journal. Before the journal is recorded a failure removes the
 * temporaries; after it, the next open finishes the renames.
 */
#include "FileSetRewriter.h"

#include "ByteOrder.h"
#include "Journal.h"
#include "RecordCodec.h"
#include "TableJournal.h"
#include "TablePaths.h"

namespace dbf {

FileSetRewriter::FileSetRewriter(FileSystem& fs, std::string dbfPath, std::string dbtPath,
                                 MemoFile::Style style)
    : m_fs(fs), m_dbfPath(std::move(dbfPath)), m_dbtPath(std::move(dbtPath)), m_style(style)
{
}

namespace {

// The new memo file is written in pieces of about this size.
constexpr size_t MemoWriteSize = size_t{1} << 20;

} // namespace

Result FileSetRewriter::writeMemoFile(const DbfHeader& header, std::string& records, const MemoSource& memos,
                                      const RecordCodec& codec)
{
    int handle = -1;
    if (Result r = m_fs.open(m_dbtPath + ".tmp", FileAccess::CreateTruncate, handle); !r) return r;
    FileHandle file(m_fs, handle);
    // Memos are copied in record order into a fresh memo file, without the unused blocks.
    const MemoFile encoder(m_fs, m_style);
    // pending starts as the memo file's initial image, so block numbers of the memos count the
    // blocks that image takes.
    std::string pending = MemoFile::initialImage(m_style, fileNameOf(tableBase(m_dbfPath)));
    uint64_t written = 0; // where pending goes in the file
    std::string bytes;
    for (size_t r = 0; r < header.recordCount; ++r) {
        // Each record is copied out, its memo references set, and put back in place. Because
        // records is passed by reference, the caller's records carry the new block numbers.
        std::string record = records.substr(r * header.recordLength, header.recordLength);
        for (size_t f = 0; f < header.fields.size(); ++f) {
            if (header.fields[f].type != FieldType::Memo) continue;
            bytes.clear();
            if (memos) {
                if (Result m = memos(r, int(f), bytes); !m) return m;
            }
            uint32_t block = 0;
            if (!bytes.empty()) {
                // The memo starts where pending now ends, and that offset divided by the block
                // size is its block number. An empty memo stores block 0.
                block = static_cast<uint32_t>((written + pending.size()) / encoder.blockSize());
                pending += encoder.encode(bytes);
            }
            codec.setMemoBlock(record, int(f), block);
        }
        records.replace(r * header.recordLength, header.recordLength, record);
        // Pending bytes are written once they reach about 1 MiB, so the new memo file is never
        // held whole in memory.
        if (pending.size() >= MemoWriteSize) {
            if (Result w = m_fs.write(handle, written, pending.data(), pending.size()); !w) return w;
            written += pending.size();
            pending.clear();
        }
    }
    if (Result w = m_fs.write(handle, written, pending.data(), pending.size()); !w) return w;
    // The first four bytes of the file are overwritten with the next free block, little-endian:
    // the end of the file divided by the block size.
    std::string nextFree(4, '\0');
    writeLe32(nextFree, 0, static_cast<uint32_t>((written + pending.size()) / encoder.blockSize()));
    if (Result w = m_fs.write(handle, 0, nextFree.data(), nextFree.size()); !w) return w;
    // Synced so the memo file is durable before the .dbf that points into it is written.
    return m_fs.sync(handle);
}

Result FileSetRewriter::writeNewFiles(DbfHeader header, std::string records, const MemoSource& memos,
                                      const RecordCodec& codec)
{
    header.stampToday();
    header.recordCount = static_cast<uint32_t>(records.size() / header.recordLength);
    const std::string headerBytes = header.serialize();
    // Kept for swapIn, whose renames journal carries the hash of the new header.
    m_layoutHash = Journal::layoutHashOf(headerBytes);
    // The memo file comes first because it rewrites the memo block numbers that the .dbf records
    // then store.
    Result r = m_dbtPath.empty() ? Result() : writeMemoFile(header, records, memos, codec);
    if (r) {
        int handle = -1;
        r = m_fs.open(m_dbfPath + ".tmp", FileAccess::CreateTruncate, handle);
        if (r) {
            FileHandle file(m_fs, handle);
            const char end = 0x1A;
            r = m_fs.write(handle, 0, headerBytes.data(), headerBytes.size());
            if (r && !records.empty())
                r = m_fs.write(handle, headerBytes.size(), records.data(), records.size());
            // The 0x1A end mark follows the records, as DbfHeader::fileSize() counts it.
            if (r) r = m_fs.write(handle, headerBytes.size() + records.size(), &end, 1);
            if (r) r = m_fs.sync(handle);
        }
    }
    // The folder is synced so the entries of the new temporary files are durable too.
    if (r) r = m_fs.syncDir(directoryOf(m_dbfPath));
    if (!r) discard();
    return r;
}

Result FileSetRewriter::swapIn(TableJournal& journal, bool& committed)
{
    committed = false;
    Journal renames;
    renames.kind = Journal::Kind::Renames;
    renames.layoutHash = m_layoutHash;
    // Names within the folder: the journal may be played back by a program in another folder.
    if (!m_dbtPath.empty())
        renames.renames.emplace_back(fileNameOf(m_dbtPath) + ".tmp", fileNameOf(m_dbtPath));
    renames.renames.emplace_back(fileNameOf(m_dbfPath) + ".tmp", fileNameOf(m_dbfPath));
    // If recording fails, nothing has been renamed. The journal is retired, the temporaries are
    // removed and committed stays false.
    if (Result r = journal.record(renames); !r) {
        ignoreResult(journal.retire(),
                     "no rename was made; a journal left behind names only the temporary files");
        discard();
        return r;
    }
    // From here the journal is on disk, so a failure is no longer rolled back.
    committed = true;
    // The renames can be repeated, so one failed step gets a second try before giving up.
    const auto finish = [&]() -> Result {
        Result f = renames.finishRenames(m_fs, directoryOf(m_dbfPath));
        if (f) f = journal.retire();
        return f;
    };
    Result r = finish();
    // The renames can be repeated, so a second full attempt is made before giving up.
    if (!r) r = finish();
    // The failure is reported with a note that the next open completes the rewrite.
    if (!r) return {r.code(), r.message() + "; the rewrite completes when the table is opened again"};
    return {};
}

void FileSetRewriter::discard()
{
    // Clean-up after a failure already being returned: a temporary file left behind is overwritten
    // by the next rewrite.
    ignoreResult(m_fs.unlink(m_dbfPath + ".tmp"), "clean-up of a temporary file");
    if (!m_dbtPath.empty()) ignoreResult(m_fs.unlink(m_dbtPath + ".tmp"), "clean-up of a temporary file");
}

} // namespace dbf
