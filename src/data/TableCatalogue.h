#pragma once

#include "TableEntry.h"

#include <string_view>
#include <vector>

namespace data {

// The one place that knows every table of the program: object names, file names and the record
// layouts with their index tags. Everything that creates, opens or copies a table asks here.
class TableCatalogue
{
public:
    // Every table object: the program-directory tables, the four book tables and their four
    // auxiliary twins.
    static const std::vector<TableEntry>& entries();
    // nullptr when there is no such object.
    static const TableEntry* find(std::string_view objectName);
};

} // namespace data
