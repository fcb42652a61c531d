#include "Unmarking.h"

#include "DiscardLogRow.h"
#include "MarkWriter.h"
#include "StoredMark.h"

#include "dbf/Table.h"
#include "registration/SavedFilter.h"

#include <QCoreApplication>

namespace discard {

Unmarking::Unmarking(dbf::Table& registrations, dbf::Table& log) : m_registrations(registrations), m_log(log)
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
    MarkWriter writer(m_registrations, m_log, row, BatchSize);
    const int markField = m_registrations.fieldIndex("SVE");
    for (int64_t index = 0; result && index < m_progress.total; ++index) {
        const dbf::RecNo record = m_registrations.recordAt(index);
        if (StoredMark::isTrue(m_registrations.storedAt(record, markField))) {
            result = writer.set(record, std::nullopt);
            if (result) ++m_progress.unmarked;
        }
        ++m_progress.visited;
        if (result && report) report(m_progress);
    }
    if (result) result = writer.finish();
    m_progress.unmarked = writer.stored();
    if (report) report(m_progress);

    saved.restore();
    if (current != dbf::NoRecord && m_registrations.rowOf(current) >= 0) m_registrations.gotoRecord(current);
    return result;
}

} // namespace discard
