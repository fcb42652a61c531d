#include "CardPrint.h"

#include "TableViewState.h"

#include "ui/BusyCursor.h"

#include <memory>

namespace reports {

CardPrint::CardPrint(dbf::Table& table, std::string keyField)
    : m_table(table), m_keyField(std::move(keyField))
{
}

std::string CardPrint::keyFilter(const std::string& keyField, const std::string& value)
{
    std::string quoted;
    quoted.reserve(value.size() + 2);
    for (const char c : value) {
        quoted.push_back(c);
        if (c == '\'') quoted.push_back('\'');
    }
    return keyField + " = '" + quoted + "'";
}

void CardPrint::run(const std::function<void(dbf::RecNo record)>& show)
{
    if (m_table.isEmpty() || m_table.recNo() == dbf::NoRecord) return;
    auto busy = std::make_unique<ui::BusyCursor>();
    TableViewState saved(m_table);
    const dbf::RecNo record = saved.record();
    // A key the filter language cannot narrow to (refused, or one that ends in the "begins with"
    // star) still prints this one record: the card reads the record itself, not the filter.
    if (m_table.setFilter(keyFilter(m_keyField, m_table.text(m_keyField))))
        dbf::ignoreResult(m_table.setFiltered(true),
                          "the card reads the record itself, as for a refused filter");
    busy.reset();
    show(record);
    ui::BusyCursor restoring;
    saved.restore();
}

} // namespace reports
