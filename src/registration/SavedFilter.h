#pragma once

#include <string>

namespace dbf {
class Table;
}

namespace registration {

// The order and filter of a shared table as a dialog or a procedure found it: the active tag, the
// filter expression, its switch and its letter-case flag. restore() puts them back.
class SavedFilter
{
public:
    explicit SavedFilter(dbf::Table& table);
    void restore();

private:
    dbf::Table& m_table;
    std::string m_tag;
    std::string m_expression;
    bool m_filtered;
    bool m_caseInsensitive;
};

} // namespace registration
