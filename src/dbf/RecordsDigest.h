#pragma once

#include "Table.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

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
};

} // namespace dbf
