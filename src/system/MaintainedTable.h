#pragma once

#include <vector>

namespace sys {

// One table the maintenance dialogs work on, with the names they show for it.
struct MaintainedTable
{
    const char* object;    // the data module's table object
    const char* checkBox;  // caption of its tick in the restore and purge dialogs
    const char* logName;   // how the reindex log names it
    const char* article;   // "a" or "az" before logName in the reindex error line
    const char* errorName; // logName as it stands inside the error line (the diary's is lower-case)
    bool bookTable;        // one of the current book's tables: needs a chosen book
};

// The tables of the restore and purge dialogs in the order they are processed.
const std::vector<MaintainedTable>& restorableTables();
// The tables the reindex runs over before the book: code lists and master data, the address book,
// the diary and the book catalogue.
const std::vector<MaintainedTable>& reindexProgramTables();
// The current book's tables, registrations first.
const std::vector<MaintainedTable>& reindexBookTables();

} // namespace sys
