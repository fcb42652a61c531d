#include "TableJournal.h"

#include "TablePaths.h"

namespace dbf {

void TableJournal::setTable(const std::string& dbfPath)
{
    close();
    m_path = tableBase(dbfPath) + ".jnl";
    m_dir = directoryOf(dbfPath);
}

Result TableJournal::open()
{
    // Another cursor on the same table removes the journal when it closes; a handle to a removed
    // file would protect nothing.
    if (m_file.isOpen() && m_fs.exists(m_path)) return {};
    m_file.reset();
    int handle = -1;
    if (Result r = m_fs.open(m_path, FileAccess::CreateTruncate, handle); !r) return r;
    m_file = FileHandle(m_fs, handle);
    // The journal only protects once its name is durable in the folder.
    return m_fs.syncDir(m_dir);
}

Result TableJournal::record(const Journal& journal)
{
    if (Result r = open(); !r) return r;
    const std::string bytes = journal.encode();
    if (Result r = m_fs.truncate(m_file.get(), 0); !r) return r;
    if (Result r = m_fs.write(m_file.get(), 0, bytes.data(), bytes.size()); !r) return r;
    return m_fs.sync(m_file.get());
}

Result TableJournal::retire()
{
    if (!m_file.isOpen()) return {};
    if (Result r = m_fs.truncate(m_file.get(), 0); !r) return r;
    return m_fs.sync(m_file.get());
}

void TableJournal::close()
{
    if (!m_file.isOpen()) return;
    m_file.reset();
    // Only an empty journal is removed; an unfinished one stays for the next open.
    uint64_t size = 1;
    int64_t mtime = 0;
    if (m_fs.stat(m_path, size, mtime) && size == 0) m_fs.unlink(m_path);
}

Result TableJournal::recover(int dbf, const std::string& dbtPath)
{
    if (!m_fs.exists(m_path)) return {};
    int handle = -1;
    if (Result r = m_fs.open(m_path, FileAccess::ReadWrite, handle); !r) return r;
    FileHandle file(m_fs, handle);
    uint64_t size = 0;
    if (Result r = m_fs.size(handle, size); !r) return r;
    if (size == 0) return {};
    if (size > (uint64_t(1) << 31))
        return {ErrorCode::Corrupt, "journal " + m_path + " is implausibly large"};
    std::string bytes(size, '\0');
    if (Result r = m_fs.readExact(handle, 0, bytes.data(), bytes.size()); !r) return r;
    Journal journal;
    if (Journal::decode(bytes, journal)) {
        if (journal.kind == Journal::Kind::Renames) {
            if (Result r = journal.finishRenames(m_fs, m_dir); !r) return r;
        } else {
            FileHandle dbt;
            if (journal.dbtSize > 0 && m_fs.exists(dbtPath)) {
                int dbtHandle = -1;
                if (Result r = m_fs.open(dbtPath, FileAccess::ReadWrite, dbtHandle); !r) return r;
                dbt = FileHandle(m_fs, dbtHandle);
            }
            if (Result r = journal.undo(m_fs, dbf, dbt.isOpen() ? dbt.get() : -1); !r) return r;
        }
    }
    if (Result r = m_fs.truncate(handle, 0); !r) return r;
    return m_fs.sync(handle);
}

} // namespace dbf
