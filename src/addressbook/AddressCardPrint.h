#pragma once

#include "dbf/Table.h"

#include <functional>

namespace addressbook {

// Prints the card of the address-book entry the card view shows. The card report reads the scratch
// table "Cimtar_Tmp": the entry's values are copied into it as a new row, the card is shown over that
// row alone (a row a crashed print left behind is never printed with it), and the scratch table is
// emptied again for good — also when showing the card failed — so it holds nothing between prints.
class AddressCardPrint
{
public:
    AddressCardPrint(dbf::Table& entries, dbf::Table& scratch) : m_entries(entries), m_scratch(scratch) {}

    // show receives the scratch row to print. Does nothing when no entry is current. The result is
    // the first failure of copying or emptying; the scratch table is open, shared, afterwards as far
    // as the engine allows.
    dbf::Result run(const std::function<void(dbf::RecNo row)>& show);

    // Removes every row of the scratch table for good: exclusive reopen, empty, pack, then shared
    // again — on every path.
    static dbf::Result emptyScratch(dbf::Table& scratch);

private:
    dbf::Result copyEntry(dbf::RecNo& row);

    dbf::Table& m_entries;
    dbf::Table& m_scratch;
};

} // namespace addressbook
