#pragma once

#include "ArchiveEntries.h"
#include "ArchiveProgress.h"

#include <string>
#include <vector>

struct zip;

namespace dbf {
class FileSystem;
}

namespace backup {

// Unpacks checked entries into a working folder, each file written through the file-system seam and
// made durable, so a journal written afterwards never names a file the disk may not have. An entry
// that unpacks past its declared size is stopped there. Reads archives with and without a password,
// AES and the classic ZIP password method alike.
class ArchiveUnpacker
{
public:
    ArchiveUnpacker(::zip* archive, dbf::FileSystem& fs, const ArchiveProgress& progress);

    // password: empty for none. Fails with Password, Damaged or NoSpace; detail names the entry.
    RestoreFailure unpack(const std::vector<ArchiveEntry>& entries, const std::string& folder,
                          const std::string& password, std::string& detail);

private:
    RestoreFailure unpackOne(const ArchiveEntry& entry, const std::string& path, const std::string& password,
                             std::string& detail);

    ::zip* m_archive;
    dbf::FileSystem& m_fs;
    const ArchiveProgress& m_progress;
    uint64_t m_total = 0;
    uint64_t m_doneTotal = 0;
    std::vector<char> m_buffer;
};

} // namespace backup
