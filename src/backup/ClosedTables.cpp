/*
 * Closes data-module tables so their files can be archived or replaced, and opens them again
 * afterwards. Both close() and closeUsing() go through closeOne(). It first closes the open
 * details linked to a table, then cuts the table's own master link and closes it. It records each
 * success in m_closed with the link field, filter and filtered flag. reopen() replays that list in
 * three passes and clears it, and the destructor calls reopen() so an early exit also reopens.
 * Failures are gathered with keepFirst, so the earliest is reported while the rest of the work
 * still runs.
 */
#include "ClosedTables.h"

#include "data/DataModule.h"
#include "data/TableCatalogue.h"
#include "dbf/Table.h"

#include <QString>

#include <algorithm>

namespace backup {

namespace {

// first is replaced only while it still holds success and r is a failure, so a later failure never
// hides the earliest one.
void keepFirst(dbf::Result& first, dbf::Result r)
{
    if (first && !r) first = std::move(r);
}

// The extension is dropped only when the last dot lies after the last '/'. "C:/Prog/CIMTAR.DBF"
// becomes "c:/prog/cimtar", giving a table's .dbf, .mdx and .dbt one key. In "c:/prog.d/cimtar"
// the dot is in a folder part, so the path stays whole.
QString lowerBase(const std::string& path)
{
    QString p = QString::fromStdString(path).toLower();
    const qsizetype dot = p.lastIndexOf(u'.');
    const qsizetype slash = p.lastIndexOf(u'/');
    return dot > slash ? p.left(dot) : p;
}

} // namespace

ClosedTables::ClosedTables(data::DataModule& data) : m_data(data) {}

// After an explicit reopen() m_closed is empty, so this does nothing.
ClosedTables::~ClosedTables()
{
    dbf::ignoreResult(reopen(), "a destructor cannot report; the runs call reopen() themselves and report "
                                "its result, this only catches an early exit");
}

// Built once on first call and shared by every caller.
const std::vector<std::string>& ClosedTables::workingSet()
{
    static const std::vector<std::string> names = {
        "tbl_Cimtar",    "tbl_Cimtar_Tmp",   "tbl_T_Tip",   "tbl_T_Irany",   "tbl_T_Erkmod",
        "tbl_T_Tovmod",  "tbl_T_Helysz",     "tbl_T_Uint",  "tbl_T_Statusz", "tbl_T_Irjel",
        "tbl_T_Mido",    "tbl_T_Utem",       "tbl_Irsz",    "tbl_Orsz",      "tbl_Nevnap",
        "tbl_T_Partner", "tbl_T_Partner_Ui", "tbl_S_Naplo", "tbl_Stat_tmp",  "tbl_Ikt_Tet",
        "tbl_Ikt_Ball",  "tbl_Ikt_All",      "tbl_Ikt",     "tbl_HInaplo"};
    return names;
}

dbf::Result ClosedTables::closeOne(dbf::Table& table)
{
    // Closed or in-memory tables have no file to release: they count as success and are not
    // recorded, so reopen() leaves them alone.
    if (!table.isOpen() || table.isInMemory()) return {};
    // A detail is closed before its master, and a master only after its open details: closing the
    // master must not move details that are about to go.
    for (const data::TableEntry& entry : data::TableCatalogue::entries()) {
        if (!m_data.hasTable(entry.objectName)) continue;
        dbf::Table& other = m_data.table(entry.objectName);
        if (&other != &table && other.master() == &table && other.isOpen()) {
            // The recursion closes a detail's own details first, so m_closed lists the deepest
            // tables before their masters. A detail that fails to close keeps its master open.
            if (dbf::Result r = closeOne(other); !r) return r;
        }
    }
    // Snapshot taken before closing; reopen() puts each of these back.
    Closed closed{&table, table.master(), table.masterField(), table.filter(), table.filtered()};
    if (closed.master) dbf::ignoreResult(table.setMaster(nullptr), "cutting a link cannot fail");
    // On a failed close the link is set again, so the table is left as it was.
    if (dbf::Result r = table.close(); !r) {
        if (closed.master)
            dbf::ignoreResult(
                table.setMaster(closed.master, closed.masterField),
                "the same link held before, so its fields exist; the close failure is returned");
        return r;
    }
    // Only tables that really closed are recorded, so reopen() touches nothing else.
    m_closed.push_back(std::move(closed));
    return {};
}

dbf::Result ClosedTables::close(const std::vector<std::string>& objectNames)
{
    dbf::Result first;
    for (const std::string& name : objectNames) {
        // Names the data module does not hold are skipped; every other name is tried even after a
        // failure.
        if (m_data.hasTable(name)) keepFirst(first, closeOne(m_data.table(name)));
    }
    return first;
}

std::string ClosedTables::closeUsing(const std::vector<std::string>& paths)
{
    std::vector<QString> bases;
    for (const std::string& path : paths)
        bases.push_back(lowerBase(path));
    std::string first;
    for (const data::TableEntry& entry : data::TableCatalogue::entries()) {
        if (!m_data.hasTable(entry.objectName)) continue;
        dbf::Table& table = m_data.table(entry.objectName);
        if (!table.isOpen() || table.fileName().empty()) continue;
        // A requested "CIMTAR.MDX" matches an open table whose file is "cimtar.dbf" by their
        // shared key.
        const QString base = lowerBase(table.fileName());
        if (std::find(bases.begin(), bases.end(), base) == bases.end()) continue;
        // A table already closed through a master's recursion is no longer open and was skipped
        // above.
        if (!closeOne(table) && first.empty()) first = table.fileName();
    }
    return first;
}

dbf::Result ClosedTables::reopen()
{
    dbf::Result first;
    // Reverse order opens masters before the details recorded ahead of them.
    for (auto it = m_closed.rbegin(); it != m_closed.rend(); ++it)
        keepFirst(first, it->table->open());
    // Links are restored only once every table is open again.
    for (auto it = m_closed.rbegin(); it != m_closed.rend(); ++it) {
        if (it->master) keepFirst(first, it->table->setMaster(it->master, it->masterField));
    }
    // Opening a table runs its rules, and some of them filter other tables (an officer's name-days):
    // every table gets the filter it had.
    for (const Closed& closed : m_closed) {
        // A filter or flag is set only where it now differs from the snapshot.
        if (closed.table->filter() != closed.filter) keepFirst(first, closed.table->setFilter(closed.filter));
        if (closed.table->filtered() != closed.filtered)
            keepFirst(first, closed.table->setFiltered(closed.filtered));
    }
    // Cleared even after failures, so the destructor's later reopen() does not retry them.
    m_closed.clear();
    return first;
}

} // namespace backup
