#pragma once

#include "dbf/Result.h"

namespace dbf {
class Table;
}

namespace masterdata {

// Shows a shared table unfiltered for as long as it lives and then puts the filter switch back as
// it was; the filter text is left alone.
class FilterSwitchOff
{
public:
    explicit FilterSwitchOff(dbf::Table& table);
    ~FilterSwitchOff();
    FilterSwitchOff(const FilterSwitchOff&) = delete;
    FilterSwitchOff& operator=(const FilterSwitchOff&) = delete;
    // False when the switch was refused (an edit that cannot be stored): the table is not seen whole.
    bool ok() const { return m_switchedOff.isOk(); }

private:
    dbf::Table& m_table;
    bool m_wasOn;
    dbf::Result m_switchedOff;
};

} // namespace masterdata
