#pragma once

#include "HistoryRow.h"

#include <dbf/Result.h>

#include <string>
#include <vector>

namespace dbf {
class FileSystem;
}

namespace history {

// Reads rows of the change history as they are in the file (read-only, nothing written).
class HistoryReader
{
public:
    explicit HistoryReader(std::string programDir, dbf::FileSystem* fs = nullptr);

    // The rows of one registration of a book, newest first. No history file: no rows.
    dbf::Result rowsOf(const std::string& book, const std::string& number,
                       std::vector<HistoryRow>& out) const;

private:
    std::string m_dir;
    dbf::FileSystem* m_fs;
};

} // namespace history
