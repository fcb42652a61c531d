#pragma once

#include "Table.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dbf {

// A 64-bit digest of a table's records: the sum of one hash per record, each seeded with its record
// number. Unlike one hash over the whole file it follows a change of one record in constant time
// (take the old record's share out, put the new one's in), so a cursor always knows the digest of
// the records as it has them, and comparing it with a digest of the file as it is tells whether
// another program changed any record in between, whatever the file's size and time stamp say.
class RecordsDigest
{
public:
    static uint64_t ofRecord(RecNo r, std::string_view record);
    // records: count records of recordLength bytes, record 1 first.
    static uint64_t ofRecords(const char* records, RecNo count, size_t recordLength);
    // The share of the n records from record number first on (records: record 1's bytes).
    static uint64_t ofRange(const char* records, RecNo first, RecNo n, size_t recordLength);

    // Records of a table up to this size are digested whole for a .mdx stamp.
    static constexpr size_t WholeStampBytes = size_t{8} << 20;
    // The last records a larger table's stamp digests.
    static constexpr RecNo TailRecords = 64;
    static bool stampsWhole(RecNo count, size_t recordLength)
    {
        return size_t(count) * recordLength < WholeStampBytes;
    }
    // The digest a .mdx stamp carries. A small table's covers every record (ofRecords). A large
    // table's covers its last TailRecords records and the watched ones (those changed in place
    // lately), so checking a stamp reads a few pages of the table, not all of it: a change by
    // another program is caught there and by the size and time stamp, which every write moves on.
    static uint64_t forStamp(const char* records, RecNo count, size_t recordLength,
                             const std::vector<RecNo>& watched);
};

} // namespace dbf
