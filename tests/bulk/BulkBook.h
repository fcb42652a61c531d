#pragma once

#include "dbf/Table.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

// Reads what a registration table holds from the file's live records, whatever the cursor shows.
namespace BulkBook {

// Every field of every live record, by field name, in physical order.
inline std::vector<std::map<std::string, std::string>> records(const dbf::Table& table)
{
    std::vector<std::map<std::string, std::string>> out;
    for (dbf::RecNo r = 1; r <= dbf::RecNo(table.physicalCount()); ++r) {
        if (table.isDeletedAt(r)) continue;
        std::map<std::string, std::string> record;
        for (int f = 0; f < int(table.fields().size()); ++f)
            record[table.fields()[size_t(f)].name] = table.textAt(r, f);
        out.push_back(std::move(record));
    }
    return out;
}

inline std::vector<std::string> column(const dbf::Table& table, const char* field)
{
    std::vector<std::string> out;
    for (const auto& record : records(table))
        out.push_back(record.at(field));
    return out;
}

} // namespace BulkBook
