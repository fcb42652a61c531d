#pragma once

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

private:
    dbf::Table& m_table;
    bool m_wasOn;
};

} // namespace masterdata
