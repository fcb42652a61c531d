#pragma once

#include "dbf/Table.h"

#include <string>

namespace reports {

// What a report changes on a shared table while it prints: the filter text, the filter switch and
// the current record. Taken when made; put back by restore() or, at the latest, when it goes out of
// scope, so every way out of a print (nothing to print, a failed preview, an exception) leaves the
// table as the user had it.
class TableViewState
{
public:
    explicit TableViewState(dbf::Table& table);
    ~TableViewState();
    TableViewState(const TableViewState&) = delete;
    TableViewState& operator=(const TableViewState&) = delete;

    dbf::RecNo record() const { return m_record; }
    void restore();

private:
    dbf::Table& m_table;
    std::string m_filter;
    bool m_filtered;
    dbf::RecNo m_record;
    bool m_restored = false;
};

} // namespace reports
