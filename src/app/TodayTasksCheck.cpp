/*
 * Checks the diary table for today's entries that are not marked done. It saves the table's filter
 * settings, filters to those entries, counts them and shows the task list when there are any. The
 * settings are put back before the user is told that none were found.
 */
#include "TodayTasksCheck.h"

#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

#include <string>

namespace app {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TodayTasksCheck", text);
}

// Restores the diary's filter however the check ends.
class FilterKeeper
{
public:
    explicit FilterKeeper(dbf::Table& table)
        : m_table(table), m_filter(table.filter()), m_filtered(table.filtered()),
          m_caseInsensitive(table.filterCaseInsensitive())
    {
    }
    // Filtering is switched off before the saved expression and case setting go back, and the
    // saved on/off flag is applied last, so the table is never filtered by a half-restored
    // setting.
    ~FilterKeeper()
    {
        m_table.setFiltered(false);
        m_table.setFilter(m_filter);
        m_table.setFilterCaseInsensitive(m_caseInsensitive);
        m_table.setFiltered(m_filtered);
    }
    FilterKeeper(const FilterKeeper&) = delete;
    FilterKeeper& operator=(const FilterKeeper&) = delete;

private:
    dbf::Table& m_table;
    std::string m_filter;
    bool m_filtered;
    bool m_caseInsensitive;
};

} // namespace

int64_t TodayTasksCheck::run(const QDate& today)
{
    if (!m_diary.isOpen()) return -1;
    int64_t pending = -1;
    {
        // The keeper's scope ends before the no-tasks message, so the diary is back on its earlier
        // filter while that message is up; the early return after a failed setFilter also goes
        // through its destructor.
        FilterKeeper keeper(m_diary);
        // An entry whose done marker was never set is pending too; "<> 'true'" includes it.
        const std::string expression =
            "DAT = '" + today.toString(QStringLiteral("yyyy.MM.dd")).toStdString() + "' And OK <> 'true'";
        if (!m_diary.setFilter(expression)) {
            ui::services().message(tr("Határidő napló:"), tr("Hiba történt !!!"));
            return -1;
        }
        m_diary.setFilterCaseInsensitive(false);
        m_diary.setFiltered(true);
        m_diary.first();
        pending = m_diary.recordCount();
        // The list is shown while the filter is still on, so it lists only these entries; with
        // none found it is skipped.
        if (pending > 0 && m_taskList) m_taskList();
    }
    if (pending == 0)
        ui::services().message(
            tr("Figyelem:"),
            tr("Mai napra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!"));
    return pending;
}

} // namespace app
