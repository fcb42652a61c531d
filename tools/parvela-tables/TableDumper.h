#pragma once

#include <dbf/ReadOnlyTable.h>
#include <dbf/Result.h>
#include <dbf/Table.h>

#include <ostream>
#include <string>

// Writes the records of an open table as CSV: a header line of field names, then one line per
// record visible through the chosen tag and filter, in that tag's order. With deleted records shown
// a leading "_DELETED" column carries "*" for a deleted record (no dBase field name can begin with
// an underscore, so it never clashes with a field).
class TableDumper
{
public:
    struct Options
    {
        std::string tag;    // "" = physical order
        std::string filter; // "" = every record
        bool caseInsensitive = false;
        bool showDeleted = false;
    };

    explicit TableDumper(Options options) : m_options(std::move(options)) {}

    // Sets tag, filter and deleted mode on the table, then writes. Nothing is written when the tag
    // or the filter is refused.
    dbf::Result dump(dbf::Table& table, std::ostream& out) const;
    // The same from a table opened only for reading (the dump command): no file is changed, and
    // each value is decoded straight into the output buffer.
    dbf::Result dump(dbf::ReadOnlyTable& table, std::ostream& out) const;

private:
    Options m_options;
};
