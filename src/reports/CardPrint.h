#pragma once

#include "dbf/Table.h"

#include <functional>
#include <string>

namespace reports {

// Prints the card of a shared table's current record the way every overview's "Nyomtatás" does:
// remember the filter text, its switch and the current record; narrow the filter to the record's key
// ("NEV = 'O''Brien'"); show the card; then put the filter back and make the printed record current
// again — also when showing the card failed.
class CardPrint
{
public:
    CardPrint(dbf::Table& table, std::string keyField);

    // show receives the record to print; it runs with the table narrowed. Does nothing on an empty
    // table.
    void run(const std::function<void(dbf::RecNo record)>& show);

    // keyField + " = " + the value as a quoted literal (inner single quotes doubled).
    static std::string keyFilter(const std::string& keyField, const std::string& value);

private:
    dbf::Table& m_table;
    std::string m_keyField;
};

} // namespace reports
