#include "RestoreLock.h"

namespace backup {

dbf::Result RestoreLock::take(dbf::FileSystem& fs, const std::string& folder)
{
    const std::string path = folder + "/" + FileName;
    int handle = -1;
    dbf::Result r = fs.open(path, dbf::FileAccess::ReadWrite, handle);
    // Two programs may make the file at the same moment: the one that loses opens the winner's.
    if (r.code() == dbf::ErrorCode::NoSuchTable) r = fs.open(path, dbf::FileAccess::CreateNew, handle);
    if (r.code() == dbf::ErrorCode::AlreadyExists) r = fs.open(path, dbf::FileAccess::ReadWrite, handle);
    if (!r) return r;
    dbf::FileHandle file(fs, handle);
    if (r = fs.lock(handle, dbf::FileLock::Exclusive); !r) return r;
    m_file = std::move(file);
    return {};
}

} // namespace backup
