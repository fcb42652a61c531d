#include "TableViewState.h"

namespace reports {

TableViewState::TableViewState(dbf::Table& table)
    : m_table(table), m_filter(table.filter()), m_filtered(table.filtered()), m_record(table.recNo())
{
}

TableViewState::~TableViewState()
{
    restore();
}

void TableViewState::restore()
{
    if (m_restored) return;
    m_restored = true;
    // The filter was accepted before, so setting it again cannot be refused.
    if (m_table.filter() != m_filter)
        dbf::ignoreResult(m_table.setFilter(m_filter), "best-effort restore of the user's view");
    dbf::ignoreResult(m_table.setFiltered(m_filtered), "best-effort restore of the user's view");
    // Back to the same record by its number, whatever order the table is in (a key search on the
    // active tag would miss it when the table is sorted by another field).
    if (m_record != dbf::NoRecord && m_table.rowOf(m_record) >= 0 && m_table.recNo() != m_record)
        dbf::ignoreResult(m_table.gotoRecord(m_record), "best-effort restore of the user's view");
}

} // namespace reports
