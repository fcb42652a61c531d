/*
 * Reads SVE straight from the stored bytes. isTrue looks only at the first byte, and countMarked
 * walks the rows the table currently shows.
 */
#include "StoredMark.h"

#include "dbf/Table.h"

namespace discard {

bool StoredMark::isTrue(std::string_view stored)
{
    if (stored.empty()) return false;
    const char c = stored.front();
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

int64_t StoredMark::countMarked(const dbf::Table& registrations)
{
    const int field = registrations.fieldIndex("SVE");
    int64_t count = 0;
    // recordAt maps each visible row to its record number, so filtered-out registrations are not
    // counted.
    for (int64_t row = 0, rows = registrations.recordCount(); row < rows; ++row)
        if (isTrue(registrations.storedAt(registrations.recordAt(row), field))) ++count;
    return count;
}

} // namespace discard
