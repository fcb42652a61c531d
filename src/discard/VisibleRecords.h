#pragma once

#include "dbf/Table.h"

#include <vector>

namespace discard {

// The records a table shows, in its order, taken once before a run changes them: every post makes
// the table work out its visible records afresh on the next look-up by row, which over a whole book
// would cost a scan per mark. Marks change no key and no visibility, so the list stays right.
inline std::vector<dbf::RecNo> visibleRecords(const dbf::Table& table)
{
    std::vector<dbf::RecNo> records(size_t(table.recordCount()));
    for (size_t row = 0; row < records.size(); ++row)
        records[row] = table.recordAt(int64_t(row));
    return records;
}

} // namespace discard
