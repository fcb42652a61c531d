#pragma once

#include "dbf/FileSystem.h"
#include "dbf/Result.h"

#include <string>

namespace backup {

// Held by whoever restores into a folder, and taken by whoever would clean up after an interrupted
// restore there. With two programs on one data folder, the second one's start must not take a
// running restore's journal and working folder for left-overs and undo it under its feet. The lock
// file stays in the folder; only the advisory lock on it comes and goes.
class RestoreLock
{
public:
    static constexpr const char* FileName = ".lock-restore";

    // FileLocked when another program holds the lock.
    [[nodiscard]] dbf::Result take(dbf::FileSystem& fs, const std::string& folder);

private:
    dbf::FileHandle m_file;
};

} // namespace backup
