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

Result FileSetRewriter::writeNewFiles(DbfHeader header, std::string records,
                                      const std::vector<std::string>& memos, const RecordCodec& codec)
{
    header.stampToday();
    header.recordCount = static_cast<uint32_t>(records.size() / header.recordLength);
    std::string memoImage;
    if (!m_dbtPath.empty()) {
        // Memos are copied in record order into a fresh memo file, without the unused blocks.
        memoImage = MemoFile::initialImage(m_style, fileNameOf(tableBase(m_dbfPath)));
        const MemoFile encoder(m_fs, m_style);
        size_t memoIndex = 0;
        for (size_t r = 0; r < header.recordCount; ++r) {
            std::string record = records.substr(r * header.recordLength, header.recordLength);
            for (size_t f = 0; f < header.fields.size(); ++f) {
                if (header.fields[f].type != FieldType::Memo) continue;
                const std::string& bytes = memoIndex < memos.size() ? memos[memoIndex] : std::string();
                ++memoIndex;
                uint32_t block = 0;
                if (!bytes.empty()) {
                    block = static_cast<uint32_t>(memoImage.size() / encoder.blockSize());
                    memoImage += encoder.encode(bytes);
                }
                codec.setMemoBlock(record, int(f), block);
            }
            records.replace(r * header.recordLength, header.recordLength, record);
        }
        writeLe32(memoImage, 0, static_cast<uint32_t>(memoImage.size() / encoder.blockSize()));
    }
    const auto writeFile = [&](const std::string& name, const std::string& bytes) -> Result {
        int handle = -1;
        if (Result r = m_fs.open(name, FileAccess::CreateTruncate, handle); !r) return r;
        FileHandle file(m_fs, handle);
        if (Result r = m_fs.write(handle, 0, bytes.data(), bytes.size()); !r) return r;
        return m_fs.sync(handle);
    };
    const std::string headerBytes = header.serialize();
    m_layoutHash = Journal::layoutHashOf(headerBytes);
    Result r = writeFile(m_dbfPath + ".tmp", headerBytes + records + '\x1A');
    if (r && !m_dbtPath.empty()) r = writeFile(m_dbtPath + ".tmp", memoImage);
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
    if (Result r = journal.record(renames); !r) {
        journal.retire();
        discard();
        return r;
    }
    committed = true;
    // The renames can be repeated, so one failed step gets a second try before giving up.
    const auto finish = [&]() -> Result {
        Result f = renames.finishRenames(m_fs, directoryOf(m_dbfPath));
        if (f) f = journal.retire();
        return f;
    };
    Result r = finish();
    if (!r) r = finish();
    if (!r) return {r.code(), r.message() + "; the rewrite completes when the table is opened again"};
    return {};
}

void FileSetRewriter::discard()
{
    m_fs.unlink(m_dbfPath + ".tmp");
    if (!m_dbtPath.empty()) m_fs.unlink(m_dbtPath + ".tmp");
}

} // namespace dbf
