#pragma once

#include "ChangeFeed.h"

#include <string>
#include <utility>
#include <vector>

namespace dbf {
class Table;
}

namespace data {

// The fields of a table's current record as name and text, for the owners of a change to tell the
// feed what a registration looks like and which of its fields a change touched.
class RecordFields
{
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    // As the record reads now: the record being edited or inserted with its new values.
    static Values current(const dbf::Table& table);
    // As the current record was last posted (the values an edit started from).
    static Values stored(const dbf::Table& table);
    // The fields whose text differs, in field order; both lists from the same table.
    static std::vector<FieldChange> differences(const Values& before, const Values& after);
};

} // namespace data
