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
    // no intermediate state should narrow the table.
    m_table.setFiltered(false);
    m_table.setFilter(m_expression);
    m_table.setFilterCaseInsensitive(m_caseInsensitive);
    m_table.setFiltered(m_filtered);
    if (m_table.tag() != m_tag) m_table.setTag(m_tag);
}

} // namespace registration
