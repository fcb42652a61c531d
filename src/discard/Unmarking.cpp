/*
 * Clears the SVE mark of each marked registration of the book through BookMarkRun, in batches of
 * BatchSize, under a log row of kind Unmarking. The three steps keep m_progress: begin sets the
 * total, visit clears marks and counts every visited record, and end settles the unmarked count.
 */
#include "Unmarking.h"

#include "BookMarkRun.h"
#include "DiscardLogRow.h"
#include "MarkWriter.h"
#include "StoredMark.h"

#include "dbf/Table.h"

#include <QCoreApplication>

#include <optional>

namespace discard {

Unmarking::Unmarking(dbf::Table& registrations, dbf::Table& log, dbf::FileSystem* fs)
    : m_registrations(registrations), m_log(log), m_fs(fs)
{
}

dbf::Result Unmarking::run(const QString& bookIdentifier, const QDate& today,
                           const std::function<void(const Progress&)>& report)
{
    m_progress = {};
    DiscardLogRow row(m_log, DiscardLogRow::Kind::Unmarking, bookIdentifier,
                      QCoreApplication::translate("discard", "Selejetezett jelölés visszavonása."), today);
    const int markField = m_registrations.fieldIndex("SVE");
    BookMarkRun::Steps steps;
    steps.begin = [this](int64_t total) { m_progress.total = total; };
    steps.visit = [&](dbf::RecNo record, MarkWriter& writer) {
        dbf::Result result;
        // Only records whose stored byte reads true are written; the others are just counted as
        // visited.
        if (StoredMark::isTrue(m_registrations.storedAt(record, markField))) {
            result = writer.set(record, std::nullopt);
            if (result) ++m_progress.unmarked;
        }
        ++m_progress.visited;
        if (result && report) report(m_progress);
        return result;
    };
    steps.end = [&](int64_t stored) {
        // The final figure is the stored count, since clears of a batch dropped on failure were
        // counted in visit but not kept.
        m_progress.unmarked = stored;
        if (report) report(m_progress);
    };
    return BookMarkRun(m_registrations, m_log, m_fs, BatchSize, m_feed, bookIdentifier).run(row, steps);
}

} // namespace discard
