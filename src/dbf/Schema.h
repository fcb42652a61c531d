#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dbf {

// dBase field types the program uses. Dates and times are character fields holding
// "ÉÉÉÉ.HH.NN" / "HH:MM" texts; a blob is a memo field holding arbitrary bytes.
enum class FieldType : char
{
    Character = 'C',
    Numeric = 'N',
    Logical = 'L',
    Memo = 'M',
    Date = 'D',  // read from foreign tables only; exposed as "ÉÉÉÉ.HH.NN" text
    Float = 'F', // read from foreign tables only; exposed like Numeric
};

struct FieldDef
{
    std::string name; // upper case; at most 10 characters in a file, longer in memory-only results
    FieldType type = FieldType::Character;
    uint8_t length = 10; // C: 1..254, N: 1..20, L: 1, M: 10
    uint8_t decimals = 0;
};

// An index tag: ordered by the concatenation of its fields' values (DATTIME = DAT + TIME).
// A single numeric field gives a numeric tag ordered by value; everything else orders as text.
struct TagDef
{
    std::string name;
    std::vector<std::string> fields;
};

struct TableSchema
{
    std::vector<FieldDef> fields;
    std::vector<TagDef> tags; // first tag is the one a freshly opened table uses when none is chosen
};

} // namespace dbf
