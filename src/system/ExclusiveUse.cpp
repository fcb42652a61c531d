/*
 * Records a shared table's tag, filter text, filter switch, case mode, master link and record, and
 * finds the linked detail tables that follow it. release() cuts those links and closes the table
 * for a worker. end() reopens the table shared, restores each saved setting and relinks the
 * followers. Failures are gathered so that the first one is returned while the later steps still
 * run, and the destructor calls end() if no one else did.
 */
#include "ExclusiveUse.h"

#include "data/DataModule.h"

namespace sys {

namespace {

// The tables that can be linked to another one: the current book's detail tables.
constexpr const char* LinkedTables[] = {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"};

// Result converts to true on success, so first is replaced only while it is still a success. The
// first failure then survives every later step.
void keepFirst(dbf::Result& first, const dbf::Result& next)
{
    if (first && !next) first = next;
}

} // namespace

ExclusiveUse::ExclusiveUse(data::DataModule& data, dbf::Table& table)
    : m_table(table), m_tag(table.tag()), m_filter(table.filter()), m_filtered(table.filtered()),
      m_caseInsensitive(table.filterCaseInsensitive()), m_master(table.master()),
      m_masterField(table.masterField()), m_record(table.recNo())
{
    for (const char* name : LinkedTables) {
        if (!data.hasTable(name)) continue;
        dbf::Table& other = data.table(name);
        // The table itself is skipped, and only tables whose master is this table are relinked
        // later.
        if (&other != &table && other.master() == &table) m_followers.push_back(&other);
    }
}

ExclusiveUse::~ExclusiveUse()
{
    if (!m_ended)
        dbf::ignoreResult(end(), "a destructor cannot report; the runs call end() themselves and report it, "
                                 "this only catches an early exit");
}

dbf::Result ExclusiveUse::release()
{
    // Followers would try to follow a closed master; they are linked again in end().
    for (dbf::Table* follower : m_followers)
        dbf::ignoreResult(follower->setMaster(nullptr), "cutting a link cannot fail");
    if (m_master) dbf::ignoreResult(m_table.setMaster(nullptr), "cutting a link cannot fail");
    // Closing a table that is already closed is skipped and reported as success.
    return m_table.isOpen() ? m_table.close() : dbf::Result();
}

dbf::Result ExclusiveUse::end(bool recordsMoved)
{
    // This is set before any step, so a failing end() is not repeated by the destructor.
    m_ended = true;
    dbf::Result result;
    if (m_table.isOpen()) keepFirst(result, m_table.close());
    keepFirst(result, m_table.open(dbf::OpenMode::Shared));
    // The saved settings apply only when the shared open succeeded. The followers are relinked
    // either way.
    if (m_table.isOpen()) {
        if (!m_tag.empty()) keepFirst(result, m_table.setTag(m_tag));
        m_table.setFilterCaseInsensitive(m_caseInsensitive);
        if (!m_filter.empty()) keepFirst(result, m_table.setFilter(m_filter));
        keepFirst(result, m_table.setFiltered(m_filtered));
        if (m_master) keepFirst(result, m_table.setMaster(m_master, m_masterField));
        // The cursor falls back to the first record after a pack, when no record was saved, when
        // the saved record is no longer among the rows, or when moving to it fails.
        if (recordsMoved || m_record == dbf::NoRecord || m_table.rowOf(m_record) < 0 ||
            !m_table.gotoRecord(m_record))
            keepFirst(result, m_table.first());
    }
    for (dbf::Table* follower : m_followers)
        keepFirst(result, follower->setMaster(&m_table, "ISZ"));
    return result;
}

} // namespace sys
