#pragma once

#include "dbf/Result.h"

#include <string>
#include <vector>

namespace data {
class DataModule;
}
namespace dbf {
class Table;
}

namespace backup {

// Closes shared tables while their files are archived or replaced, and opens them again: on
// reopen() or, whatever way the work ends, when it goes out of scope. Each table keeps its file
// name, tag and filter, and the book's detail tables get their link back, so the chosen book stays
// chosen with the same order and filter.
class ClosedTables
{
public:
    explicit ClosedTables(data::DataModule& data);
    ~ClosedTables();
    ClosedTables(const ClosedTables&) = delete;
    ClosedTables& operator=(const ClosedTables&) = delete;

    // The tables a backup or restore works on: the address book and its scratch table, the code
    // lists, settlements, countries, name-days, partners and officers, the discard log, the
    // statistics scratch table, the current book's four tables and the deadline diary. The
    // configuration, the book catalogue and the backup log stay open.
    static const std::vector<std::string>& workingSet();

    // Closes the open ones among the named tables (detail tables before their master). A table
    // that cannot be closed (a pending change that cannot be stored) stays open; the first such
    // failure is returned, the others are closed all the same.
    dbf::Result close(const std::vector<std::string>& objectNames);
    // Closes every open table of the data module whose file is one of paths (compared without
    // regard to letter case, the table's .mdx and .dbt counting as its files). Returns the file of
    // the first such table that stays open (its .dbf path), "" when none does.
    std::string closeUsing(const std::vector<std::string>& paths);
    // Opens every table closed here again, in the order they were closed in reverse, and restores
    // the detail links. Returns the first failure; the other tables are opened all the same.
    dbf::Result reopen();

private:
    struct Closed
    {
        dbf::Table* table;
        dbf::Table* master;
        std::string masterField;
        std::string filter;
        bool filtered;
    };
    dbf::Result closeOne(dbf::Table& table);

    data::DataModule& m_data;
    std::vector<Closed> m_closed;
};

} // namespace backup
