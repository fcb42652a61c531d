#pragma once

#include "dbf/Result.h"
#include "dbf/Schema.h"

#include <memory>
#include <string>
#include <string_view>

namespace dbf {
class Table;
}

namespace data {

// A one-row table in memory that holds one value of a file table's text field, for a cursor on that
// file to follow as a detail follows its master. Tables in memory keep their text as UTF-8, while
// the file counts its field's width in bytes of its single-byte code page, where an accented letter
// takes one byte and in UTF-8 two (some signs three): so the row's field is made wide enough for
// any value the file's field can hold, and "ÉPÜGY-0000001-0000001-ŐSZÁZ" fits as it fits the file.
class KeyRow
{
public:
    KeyRow();
    ~KeyRow();
    KeyRow(const KeyRow&) = delete;
    KeyRow& operator=(const KeyRow&) = delete;

    // Makes the row for a field of a file table (its name and width are taken over).
    dbf::Result open(const dbf::FieldDef& fileField);
    // Puts a value (UTF-8, as the file's cursor reads it) into the row; its followers move to it.
    dbf::Result set(std::string_view value);
    dbf::Table& table() { return *m_table; }

    // The width in memory that holds every value of a file field of this many code-page bytes.
    static uint8_t widthInMemory(uint8_t fileWidth);

private:
    std::unique_ptr<dbf::Table> m_table;
    std::string m_field;
};

} // namespace data
