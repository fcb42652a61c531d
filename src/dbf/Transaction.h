#pragma once

#include "Result.h"

#include <string>
#include <vector>

namespace dbf {

class Table;

// A change over several tables of one folder that becomes durable as a whole: after a crash at
// any moment the tables show all of it or none of it.
//
//     dbf::Transaction tx;
//     if (Result r = tx.add(registrations); !r) ...   // open tables, before changing them
//     if (Result r = tx.add(itemLines); !r) ...
//     ... insert / edit / post / remove on any member, as usual ...
//     Result r = tx.commit();                          // or tx.rollback()
//
// While the transaction is open, posts on a member stay in memory (readable through the member
// like committed ones, as in a batch) and reach the files only at commit(). commit() posts a
// record still being edited, then writes every member's change under its journal, each journal
// naming one super-journal (NAME.sjnl in the folder), and the super-journal's switch to committed
// is the moment the whole change counts. A failure before it puts every member back, in the files
// and in memory (the call returns the failure); a crash before it is undone for every member when
// each is next opened. rollback() drops every member's change. Destroying an open transaction
// rolls it back; the transaction must end before its tables are closed or destroyed (closing a
// member commits that member's part on its own). A long run (bulk registration) commits in batches of a few
// hundred records to keep the memory and the journals small.
class Transaction
{
public:
    Transaction() = default;
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Takes an open table into the transaction. Refused (InvalidParam) for an in-memory table, a
    // table with a batch of its own, one that is already a member, or one in another folder than
    // the first member; a table refusing changes gives its own result (read-only, after a failed
    // undo).
    Result add(Table& table);
    Result commit();
    Result rollback();
    bool isOpen() const { return !m_tables.empty(); }

private:
    std::vector<Table*> m_tables;
    std::string m_folder;
};

} // namespace dbf
