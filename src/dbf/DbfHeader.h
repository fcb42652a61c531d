#pragma once

#include "Result.h"
#include "Schema.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

// The .dbf file header: the 32-byte table header followed by one 32-byte descriptor per field and
// the 0x0D terminator. Records follow at headerLength, each a deletion mark ('*' or blank) and the
// fields in descriptor order.
struct DbfHeader
{
    static constexpr size_t PrefixSize = 32;
    static constexpr size_t DescriptorSize = 32;
    static constexpr uint8_t VersionNoMemo = 0x03;
    static constexpr uint8_t VersionDb3Memo = 0x83;
    static constexpr uint8_t VersionDb4Memo = 0x8B;
    static constexpr uint8_t DriverWindows1250 = 0xC8;

    uint8_t version = VersionNoMemo;
    uint8_t updated[3] = {0, 1, 1}; // year - 1900, month, day
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    bool productionMdx = false;
    uint8_t languageDriver = DriverWindows1250;
    std::vector<FieldDef> fields;
    std::vector<uint32_t> offsets; // of each field within a record (the mark is at 0)
    std::vector<bool> tagged;      // the field has a tag in the production index

    bool hasMemo() const { return version == VersionDb3Memo || version == VersionDb4Memo; }

    // The header of a new table; fails with InvalidParam when a field definition is unusable.
    // Tables that live only in memory may use longer names, blanks included.
    static Result forSchema(const TableSchema& schema, DbfHeader& out, bool inMemory = false);
    // Reads and checks a header. fileStart holds the first bytes of the file (at least the whole
    // header), fileSize the size of the whole file. Corrupt / UnknownTblType say what is wrong.
    static Result parse(std::string_view fileStart, uint64_t fileSize, DbfHeader& out);
    // Length of the header stored in the first 32 bytes (0 when fewer are given).
    static uint16_t storedHeaderLength(std::string_view prefix);

    void stampToday();             // the last-update date
    std::string serialize() const; // the whole header, headerLength bytes
    std::string prefix() const;    // its first 32 bytes
    uint64_t dataSize() const { return uint64_t(recordCount) * recordLength; }
    uint64_t fileSize() const { return headerLength + dataSize() + 1; } // with the 0x1A end mark
};

} // namespace dbf
