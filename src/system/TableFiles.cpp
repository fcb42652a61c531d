/*
 * Snapshots one data module table's file name, file system and catalogue index tags, so that
 * another cursor can be opened on the same files.
 */
#include "TableFiles.h"

#include "data/DataModule.h"
#include "data/TableCatalogue.h"

namespace sys {

TableFiles TableFiles::of(data::DataModule& data, std::string_view objectName)
{
    TableFiles files;
    files.fileName = data.table(objectName).fileName();
    files.fileSystem = data.fileSystem();
    if (const data::TableEntry* entry = data::TableCatalogue::find(objectName))
        files.tags = entry->schema.tags;
    return files;
}

dbf::Result TableFiles::open(dbf::Table& own, dbf::OpenMode mode) const
{
    if (dbf::Result r = own.setFileName(fileName); !r) return r;
    // Empty tags leave the cursor's own tag definitions untouched.
    if (!tags.empty()) own.setTagDefinitions(tags);
    return own.open(mode);
}

} // namespace sys
