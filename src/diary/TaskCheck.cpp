/*
 * Narrows the diary table to one period's pending entries, then passes the heading to the
 * task-list callback or shows the period's nothing-pending message. Headings and messages come
 * from a static per-period table and are translated when used, all under one context. run saves
 * the diary's filter state with SavedFilter, switches filtering off while it changes the order and
 * the filter expression, then switches it back on and counts. The saved state is restored on every
 * return that follows the save.
 */
#include "TaskCheck.h"

#include "dbf/Table.h"
#include "registration/SavedFilter.h"
#include "ui/services/Services.h"

#include <QCoreApplication>

namespace diary {

namespace {

// A local tr keeps the lookups in the same context as the QT_TRANSLATE_NOOP markers in the table.
QString tr(const char* text)
{
    return QCoreApplication::translate("diary::TaskCheck", text);
}

struct PeriodTexts
{
    Period period;
    const char* heading;
    const char* nothingPending;
};

constexpr PeriodTexts Texts[] = {
    {Period::Today, QT_TRANSLATE_NOOP("diary::TaskCheck", "Mai napra szóló határidő napló bejegyzések száma"),
     QT_TRANSLATE_NOOP("diary::TaskCheck",
                       "Mai napra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!")},
    {Period::Week,
     QT_TRANSLATE_NOOP("diary::TaskCheck", "Erre a hétre szóló határidő napló bejegyzések száma"),
     QT_TRANSLATE_NOOP("diary::TaskCheck",
                       "Erre a hétre nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!")},
    {Period::Month,
     QT_TRANSLATE_NOOP("diary::TaskCheck", "Erre a hónapra szóló határidő napló bejegyzések száma"),
     QT_TRANSLATE_NOOP("diary::TaskCheck",
                       "Erre a hónapra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!")},
    {Period::Year,
     QT_TRANSLATE_NOOP("diary::TaskCheck", "Erre az évre szóló határidő napló bejegyzések száma"),
     QT_TRANSLATE_NOOP("diary::TaskCheck",
                       "Erre az évre nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!")},
    {Period::Overdue, QT_TRANSLATE_NOOP("diary::TaskCheck", "Lejárt határidő napló bejegyzések száma"),
     QT_TRANSLATE_NOOP("diary::TaskCheck",
                       "Nincs erre az évre bejegyzett, és a mai napig el nem végzett (lejárt) határidő !!!")},
};

// Falls back to the Today texts when no row matches.
const PeriodTexts& textsOf(Period period)
{
    for (const PeriodTexts& texts : Texts)
        if (texts.period == period) return texts;
    return Texts[0];
}

} // namespace

QString TaskCheck::heading(Period period)
{
    return tr(textsOf(period).heading);
}

QString TaskCheck::nothingPending(Period period)
{
    return tr(textsOf(period).nothingPending);
}

int64_t TaskCheck::run(Period period, const QDate& today)
{
    // A closed diary gives -1 without any message or state change.
    if (!m_diary.isOpen()) return -1;
    registration::SavedFilter saved(m_diary);
    // The list shows the entries by day and time whatever order a search left.
    const bool ready = m_diary.setFiltered(false) && m_diary.setTag("DATTIME") &&
                       m_diary.setFilter(TaskPeriod::of(period, today).filter());
    // The && chain stops at the first refused step; any refusal restores the saved state and
    // reports -1.
    if (!ready) {
        saved.restore();
        ui::services().message(tr("Határidő napló:"), tr("Hiba történt !!!"));
        return -1;
    }
    // The period's quoted dates and the done value are compared case-sensitively.
    m_diary.setFilterCaseInsensitive(false);
    // Refused, every entry of the diary would count as due.
    if (!m_diary.setFiltered(true)) {
        saved.restore();
        ui::services().message(tr("Határidő napló:"), tr("Hiba történt !!!"));
        return -1;
    }
    // Goes to the first entry that passes the filter before counting and listing.
    dbf::ignoreResult(m_diary.first(),
                      "the filter switch above posted anything pending, so the move cannot be refused");
    // Counted while the period's filter is active.
    const int64_t pending = m_diary.recordCount();
    // The list is modal, so the restore below waits until the user closes it; with no callback
    // set, only the count is returned.
    if (pending > 0 && m_taskList) m_taskList(heading(period));
    // The message comes after the diary is as the user left it.
    saved.restore();
    if (pending == 0) ui::services().message(tr("Figyelem:"), nothingPending(period));
    // Zero is a real result, distinct from the -1 error.
    return pending;
}

} // namespace diary
