#pragma once

#include "dbf/Table.h"

#include <vector>

namespace discard {

// The records a table shows, in its order, taken once before a run: the run writes its marks through
// a cursor of its own, and what it visits stays fixed whatever that cursor or a refresh does to this
// table's rows. Marks change no key and no visibility, so the list stays right.
inline std::vector<dbf::RecNo> visibleRecords(const dbf::Table& table)
{
    std::vector<dbf::RecNo> records(size_t(table.recordCount()));
    for (size_t row = 0; row < records.size(); ++row)
        records[row] = table.recordAt(int64_t(row));
    return records;
}

} // namespace discard
