#include "FilterSwitchOff.h"

#include "dbf/Table.h"

namespace masterdata {

FilterSwitchOff::FilterSwitchOff(dbf::Table& table) : m_table(table), m_wasOn(table.filtered())
{
    m_table.setFiltered(false);
}

FilterSwitchOff::~FilterSwitchOff()
{
    m_table.setFiltered(m_wasOn);
}

} // namespace masterdata
