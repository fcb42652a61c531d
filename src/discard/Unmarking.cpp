#include "Unmarking.h"

#include "DiscardLogRow.h"
#include "MarkWriter.h"
#include "RegistrationCursor.h"
#include "StoredMark.h"
#include "VisibleRecords.h"

#include "dbf/Table.h"
#include "registration/SavedFilter.h"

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
    registration::SavedFilter saved(m_registrations);
    const dbf::RecNo current = m_registrations.recNo();
    dbf::Result result = m_registrations.setFiltered(false);
    m_progress.total = m_registrations.recordCount();

    DiscardLogRow row(m_log, DiscardLogRow::Kind::Unmarking, bookIdentifier,
                      QCoreApplication::translate("discard", "Selejetezett jelölés visszavonása."), today);
    RegistrationCursor cursor(m_registrations, m_fs);
    if (result) result = cursor.open();
    std::optional<MarkWriter> writer;
    writer.emplace(cursor.table(), m_log, row, BatchSize,
                   [&cursor](dbf::RecNo record) { return cursor.reach(record); });
    const int markField = m_registrations.fieldIndex("SVE");
    for (const dbf::RecNo record : visibleRecords(m_registrations)) {
        if (!result) break;
        if (StoredMark::isTrue(m_registrations.storedAt(record, markField))) {
            result = writer->set(record, std::nullopt);
            if (result) ++m_progress.unmarked;
        }
        ++m_progress.visited;
        if (result && report) report(m_progress);
    }
    if (result) result = writer->finish();
    m_progress.unmarked = writer->stored();
    writer.reset(); // an unfinished batch is dropped before the cursor closes
    if (const dbf::Result closed = cursor.close(); result && !closed) result = closed;
    if (report) report(m_progress);

    saved.restore();
    if (current != dbf::NoRecord && m_registrations.rowOf(current) >= 0) m_registrations.gotoRecord(current);
    return result;
}

} // namespace discard
