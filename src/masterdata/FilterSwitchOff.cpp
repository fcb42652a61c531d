/*
 * Switches a table's filter off for a scope and puts the old switch state back afterwards.
 */
#include "FilterSwitchOff.h"

#include "dbf/Table.h"

namespace masterdata {

// m_wasOn is declared before m_switchedOff, so the old state is read before the switch.
FilterSwitchOff::FilterSwitchOff(dbf::Table& table)
    : m_table(table), m_wasOn(table.filtered()), m_switchedOff(table.setFiltered(false))
{
}

FilterSwitchOff::~FilterSwitchOff()
{
    dbf::ignoreResult(m_table.setFiltered(m_wasOn), "best-effort restore of the user's view");
}

} // namespace masterdata
