#pragma once

#include "dbf/Result.h"

#include <string_view>

namespace dbf {
class Table;
}

namespace data {

// What a freshly created table starts with: a Hungarian starter set for the code lists, and the
// full list of settlements, countries and name-days from the embedded reference data. Tables not
// named here start empty.
class StarterContent
{
public:
    // Appends the starter rows of the table object to the open, empty table in one batch.
    static dbf::Result fill(std::string_view objectName, dbf::Table& table);
};

} // namespace data
