#include "TableJournal.h"

#include "DbfHeader.h"
#include "SuperJournal.h"
#include "TablePaths.h"

#include <algorithm>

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

void TableJournal::close(bool mayRemove)
{
    if (!m_file.isOpen()) return;
    m_file.reset();
    if (!mayRemove) return;
    // Only an empty journal is removed; an unfinished one stays for the next open.
    uint64_t size = 1;
    int64_t mtime = 0;
    if (m_fs.stat(m_path, size, mtime) && size == 0)
        ignoreResult(m_fs.unlink(m_path), "clean-up: an empty journal left behind means nothing to undo");
}

namespace {

// The hash of the field descriptors of the .dbf open as handle; 0 when it cannot be read.
uint64_t layoutHashOfFile(FileSystem& fs, int handle)
{
    std::string prefix(DbfHeader::PrefixSize, '\0');
    if (!fs.readExact(handle, 0, prefix.data(), prefix.size())) return 0;
    std::string header(DbfHeader::storedHeaderLength(prefix), '\0');
    if (header.size() <= prefix.size() || !fs.readExact(handle, 0, header.data(), header.size())) return 0;
    return Journal::layoutHashOf(header);
}

uint64_t layoutHashOfFile(FileSystem& fs, const std::string& path)
{
    int handle = -1;
    if (!fs.open(path, FileAccess::Read, handle)) return 0;
    FileHandle file(fs, handle);
    return layoutHashOfFile(fs, handle);
}

} // namespace

bool TableJournal::belongsHere(const Journal& journal, int dbf)
{
    if (journal.layoutHash == 0) return true; // written before journals named their table
    if (journal.kind == Journal::Kind::Renames) {
        if (journal.renames.empty()) return true;
        // The new .dbf is still waiting under its temporary name, or already in place.
        const auto inFolder = [&](const std::string& name) {
            return name.find('/') == std::string::npos ? m_dir + "/" + name : name;
        };
        const std::string from = inFolder(journal.renames.back().first);
        const std::string to = inFolder(journal.renames.back().second);
        return layoutHashOfFile(m_fs, m_fs.exists(from) ? from : to) == journal.layoutHash;
    }
    if (layoutHashOfFile(m_fs, dbf) != journal.layoutHash) return false;
    uint64_t id = 0;
    if (journal.dbfIdentity == 0 || (m_fs.identity(dbf, id) && id == journal.dbfIdentity)) return true;
    // A copy of the table (restored, moved to another disk) has another identity; it still fits
    // when its size is one the interrupted change can have left.
    uint64_t size = 0;
    return m_fs.size(dbf, size) && size >= std::min(journal.dbfSize, journal.newDbfSize) &&
           size <= std::max(journal.dbfSize, journal.newDbfSize);
}

bool TableJournal::pending()
{
    uint64_t size = 0;
    int64_t mtime = 0;
    return m_fs.exists(m_path) && m_fs.stat(m_path, size, mtime) && size > 0;
}

void TableJournal::removeOrphanSuperJournals()
{
    // A transaction that died before its members recorded their journals, or after they retired
    // them, leaves its super-journal behind. One that names this table cannot be in use while
    // this table is held alone, so it may go once no member journal refers to it.
    std::vector<std::string> names;
    if (!m_fs.list(m_dir, names)) return;
    const std::string own = fileNameOf(m_path);
    for (const std::string& name : names) {
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".sjnl") != 0) continue;
        const std::string superPath = m_dir + "/" + name;
        std::string bytes;
        int handle = -1;
        if (!m_fs.open(superPath, FileAccess::Read, handle)) continue;
        FileHandle file(m_fs, handle);
        uint64_t size = 0;
        if (!m_fs.size(handle, size) || size > (uint64_t(1) << 20)) continue;
        bytes.resize(size);
        SuperJournal super;
        if (!m_fs.readExact(handle, 0, bytes.data(), bytes.size())) continue;
        file.reset();
        if (!SuperJournal::decode(bytes, super)) {
            // Torn while being created, so no member journal names it yet. Should its transaction
            // still be alive, it finds the file gone at its commit point and rolls back.
            ignoreResult(m_fs.unlink(superPath),
                         "clean-up: a torn super-journal is tried again at the next open");
            continue;
        }
        if (std::find(super.members.begin(), super.members.end(), own) != super.members.end())
            SuperJournal::removeWhenUnused(m_fs, superPath);
    }
}

Result TableJournal::recover(int dbf, const std::string& dbtPath, bool& replaced)
{
    replaced = false;
    removeOrphanSuperJournals();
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
    std::string superPath;
    if (Journal::decode(bytes, journal) && belongsHere(journal, dbf)) {
        if (!journal.superJournal.empty()) superPath = m_dir + "/" + journal.superJournal;
        if (journal.kind == Journal::Kind::Renames) {
            if (Result r = journal.finishRenames(m_fs, m_dir); !r) return r;
            replaced = true;
        } else if (superPath.empty() || !SuperJournal::isCommitted(m_fs, superPath)) {
            FileHandle dbt;
            bool dbtImages = journal.dbtSize > 0;
            for (const Journal::Image& image : journal.images)
                dbtImages = dbtImages || image.file == Journal::FileId::Dbt;
            if (dbtImages) {
                // Undoing the records without the memo file would leave them pointing at memos
                // that are not there: the journal waits until the file is back.
                if (!m_fs.exists(dbtPath))
                    return {ErrorCode::Corrupt,
                            "cannot undo an interrupted change: " + dbtPath + " is missing"};
                int dbtHandle = -1;
                if (Result r = m_fs.open(dbtPath, FileAccess::ReadWrite, dbtHandle); !r) return r;
                dbt = FileHandle(m_fs, dbtHandle);
            }
            if (Result r = journal.undo(m_fs, dbf, dbt.isOpen() ? dbt.get() : -1); !r) return r;
        }
    }
    if (Result r = m_fs.truncate(handle, 0); !r) return r;
    if (Result r = m_fs.sync(handle); !r) return r;
    if (!superPath.empty()) SuperJournal::removeWhenUnused(m_fs, superPath);
    return {};
}

} // namespace dbf
