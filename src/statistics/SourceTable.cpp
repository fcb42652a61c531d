/*
 * Turns a SourceTable into the name a local SQL query uses. The partner tables have fixed names.
 * The book's tables take their names from the registration table's file, and those names are
 * wrapped as quoted identifiers.
 */
#include "SourceTable.h"

namespace statistics {

namespace {

// Wraps the name in single quotes and doubles each quote inside it; for example, O'Hara becomes
// 'O''Hara'.
std::string quoted(const std::string& name)
{
    std::string out = "'";
    for (char c : name) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// The file name without its folder and its four-character extension (".dbf").
std::string registrationBase(std::string_view file)
{
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    // Cuts exactly four characters whatever they are, so "…/2008_Ikt.dbf" gives "2008_Ikt"; a name
    // of four characters or fewer is kept whole.
    if (file.size() > 4) file.remove_suffix(4);
    return std::string(file);
}

} // namespace

bool isBookTable(SourceTable table)
{
    return table != SourceTable::Partners && table != SourceTable::Officers;
}

std::string sqlTableName(SourceTable table, std::string_view registrationFile)
{
    switch (table) {
    case SourceTable::Partners:
        return "Partner";
    case SourceTable::Officers:
        return "Partner_uint";
    case SourceTable::Registrations:
        return quoted(registrationBase(registrationFile));
    case SourceTable::LinkedFiles:
        return quoted(registrationBase(registrationFile) + "_All");
    case SourceTable::StoredFiles:
        return quoted(registrationBase(registrationFile) + "_Ball");
    }
    // Reached only for a value outside the enumerators, and gives an empty name.
    return {};
}

} // namespace statistics
