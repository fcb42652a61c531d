#include "ArchiveUnpacker.h"

#include "dbf/CodePage.h"
#include "dbf/FileSystem.h"

#include <zip.h>

#include <algorithm>

namespace backup {

namespace {

int percent(uint64_t part, uint64_t whole)
{
    return whole ? int(std::min(part, whole) * 100 / whole) : 100;
}

// Closes a libzip file when it goes out of scope.
struct ZipFile
{
    zip_file_t* file;
    ~ZipFile()
    {
        if (file) zip_fclose(file);
    }
};

} // namespace

ArchiveUnpacker::ArchiveUnpacker(::zip* archive, dbf::FileSystem& fs, const ArchiveProgress& progress)
    : m_archive(archive), m_fs(fs), m_progress(progress), m_buffer(1 << 20)
{
}

RestoreFailure ArchiveUnpacker::unpack(const std::vector<ArchiveEntry>& entries, const std::string& folder,
                                       const std::string& password, std::string& detail)
{
    m_total = 0;
    m_doneTotal = 0;
    for (const ArchiveEntry& entry : entries)
        m_total += entry.size;
    if (!password.empty()) zip_set_default_password(m_archive, password.c_str());
    for (const ArchiveEntry& entry : entries) {
        if (const RestoreFailure f = unpackOne(entry, folder + "/" + entry.name, password, detail);
            f != RestoreFailure::None)
            return f;
    }
    if (dbf::Result r = m_fs.syncDir(folder); !r) {
        detail = folder + ": " + r.toString();
        return RestoreFailure::Damaged;
    }
    return RestoreFailure::None;
}

RestoreFailure ArchiveUnpacker::unpackOne(const ArchiveEntry& entry, const std::string& path,
                                          const std::string& password, std::string& detail)
{
    detail = entry.name;
    ZipFile file{zip_fopen_index(m_archive, entry.index, 0)};
    if (!file.file && !password.empty() &&
        zip_error_code_zip(zip_get_error(m_archive)) == ZIP_ER_WRONGPASSWD) {
        // Archives made by the program on an older system protected with the Windows code page's bytes.
        const std::string legacy = dbf::CodePage::windows1250().fromUtf8(password, password.size() * 2);
        if (legacy != password) {
            zip_error_clear(m_archive);
            file.file = zip_fopen_index_encrypted(m_archive, entry.index, 0, legacy.c_str());
        }
    }
    if (!file.file) {
        const int code = zip_error_code_zip(zip_get_error(m_archive));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD) return RestoreFailure::Password;
        detail += std::string(": ") + zip_strerror(m_archive);
        return RestoreFailure::Damaged;
    }
    int handle = -1;
    if (dbf::Result r = m_fs.open(path, dbf::FileAccess::CreateTruncate, handle); !r) {
        detail += ": " + r.toString();
        return RestoreFailure::Damaged;
    }
    dbf::FileHandle target(m_fs, handle);
    uint64_t done = 0;
    zip_int64_t read = 0;
    for (;;) {
        // AES entries of the second kind carry no checksum (their own authentication code stands in
        // for it), but this libzip compares the data with the empty field when it reads past the
        // end: such an entry is read up to its declared size and no further.
        if (entry.withoutChecksum && done == entry.size) {
            read = 0;
            break;
        }
        if ((read = zip_fread(file.file, m_buffer.data(), m_buffer.size())) <= 0) break;
        // An entry that unpacks to more than it declared is not what its header says: stopped here,
        // before the excess is written.
        if (done + uint64_t(read) > entry.size) return RestoreFailure::Oversized;
        if (dbf::Result r = m_fs.write(handle, done, m_buffer.data(), size_t(read)); !r) {
            detail += ": " + r.toString();
            return r.code() == dbf::ErrorCode::DiskFull ? RestoreFailure::NoSpace : RestoreFailure::Damaged;
        }
        done += uint64_t(read);
        m_doneTotal += uint64_t(read);
        if (m_progress) m_progress(percent(done, entry.size), percent(m_doneTotal, m_total));
    }
    if (read < 0) {
        // A wrong classic password passes the one-byte check now and then and shows as a bad checksum.
        const int code = zip_error_code_zip(zip_file_get_error(file.file));
        if (entry.encrypted && code == ZIP_ER_CRC) return RestoreFailure::Password;
        detail += std::string(": ") + zip_file_strerror(file.file);
        return RestoreFailure::Damaged;
    }
    if (done != entry.size) return RestoreFailure::Damaged;
    if (dbf::Result r = m_fs.sync(handle); !r) {
        detail += ": " + r.toString();
        return RestoreFailure::Damaged;
    }
    if (m_progress) m_progress(100, percent(m_doneTotal, m_total));
    return RestoreFailure::None;
}

} // namespace backup
