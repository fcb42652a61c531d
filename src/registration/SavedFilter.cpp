#include "SavedFilter.h"

#include "dbf/Table.h"

namespace registration {

SavedFilter::SavedFilter(dbf::Table& table)
    : m_table(table), m_tag(table.tag()), m_expression(table.filter()), m_filtered(table.filtered()),
      m_caseInsensitive(table.filterCaseInsensitive())
{
}

void SavedFilter::restore()
{
    // Switching off first: the saved expression was accepted before, and while it is being put back
    // no intermediate state should narrow the table. Each step is tried even when one before it was
    // refused, so whatever can be put back is; only an edit that cannot be stored refuses a step, and
    // the operation that met it first reports it.
    constexpr std::string_view why = "best-effort restore of a view; the operation reports the refusal";
    dbf::ignoreResult(m_table.setFiltered(false), why);
    dbf::ignoreResult(m_table.setFilter(m_expression), why);
    m_table.setFilterCaseInsensitive(m_caseInsensitive);
    dbf::ignoreResult(m_table.setFiltered(m_filtered), why);
    if (m_table.tag() != m_tag) dbf::ignoreResult(m_table.setTag(m_tag), why);
}

} // namespace registration
