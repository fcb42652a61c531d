#pragma once

#include <string>
#include <string_view>

namespace statistics {

// The tables statistics count in: the two partner tables of the program directory and the three
// tables of the current registration book.
enum class SourceTable
{
    Partners,
    Officers,
    Registrations,
    LinkedFiles,
    StoredFiles,
};

// True for the tables of the current registration book.
bool isBookTable(SourceTable table);

// The table as a local SQL query names it. The book's tables are named after the registration table's
// file (registrationFile, a path; "…/2008_Ikt.dbf" gives '2008_Ikt', '2008_Ikt_All', '2008_Ikt_Ball')
// and quoted as an identifier, so whatever the book identifier holds stays a table name.
std::string sqlTableName(SourceTable table, std::string_view registrationFile);

} // namespace statistics
