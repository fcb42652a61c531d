#pragma once

#include <dbf/Table.h>

#include <string>
#include <string_view>
#include <vector>

// How parvela-tables shows field values as text: characters, dates and numbers as the engine gives
// them, logicals as "T", "F" or "" (never set), text memos as their text and binary memos (stored
// files) as "<N bytes>", because raw bytes would break the CSV for every reader.
namespace RecordText {

// Whether memo bytes read as text: no control characters other than tab, CR, LF.
bool isText(std::string_view bytes);
// The current record's memo as text, or "<N bytes>" for a binary one.
std::string memoText(const dbf::Table& table, const std::string& field);
// The values of the table's current record, in field order.
std::vector<std::string> values(const dbf::Table& table);
std::vector<std::string> fieldNames(const dbf::Table& table);

} // namespace RecordText
