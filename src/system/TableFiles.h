#pragma once

#include "dbf/Result.h"
#include "dbf/Schema.h"
#include "dbf/Table.h"

#include <string>
#include <vector>

namespace data {
class DataModule;
}

namespace sys {

// The files of one of the data module's tables, taken on the window's thread, so that a worker can
// open a cursor of its own on them: the shared cursor stays the window's alone.
struct TableFiles
{
    std::string fileName;
    dbf::FileSystem* fileSystem = nullptr; // the data module's (nullptr: the real one)
    std::vector<dbf::TagDef> tags;         // the catalogue's, so a missing or stale index is made whole

    static TableFiles of(data::DataModule& data, std::string_view objectName);
    // Points own at the files and opens it.
    dbf::Result open(dbf::Table& own, dbf::OpenMode mode) const;
};

} // namespace sys
