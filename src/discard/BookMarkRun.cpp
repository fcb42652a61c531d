/*
 * Runs the frame shared by the whole-book marking runs. It switches the registration filter off,
 * opens a private cursor and walks every visible registration through the caller's visit step,
 * writing via a MarkWriter. It then finishes, closes the cursor and puts the user's filter and
 * position back. begin, visit and end are called in that order, and end is called even after a
 * failure.
 */
#include "BookMarkRun.h"

#include "MarkWriter.h"
#include "RegistrationCursor.h"
#include "VisibleRecords.h"

#include "registration/SavedFilter.h"

#include <optional>

namespace discard {

BookMarkRun::BookMarkRun(dbf::Table& registrations, dbf::Table& log, dbf::FileSystem* fs, int64_t batchSize,
                         const data::ChangeFeed* feed, QString book)
    : m_registrations(registrations), m_log(log), m_fs(fs), m_batchSize(batchSize), m_feed(feed),
      m_book(std::move(book))
{
}

dbf::Result BookMarkRun::run(DiscardLogRow& row, const Steps& steps)
{
    registration::SavedFilter saved(m_registrations);
    // The current record is taken before the filter changes, so the user's position can be found
    // again afterwards.
    const dbf::RecNo current = m_registrations.recNo();
    dbf::Result result = m_registrations.setFiltered(false);
    steps.begin(m_registrations.recordCount());

    RegistrationCursor cursor(m_registrations, m_fs);
    if (result) result = cursor.open();
    std::optional<MarkWriter> writer;
    // The writer is built even when opening failed, so end always gets a stored count. With a
    // failed result, no registration is visited.
    writer.emplace(cursor.table(), m_log, row, m_batchSize,
                   [&cursor](dbf::RecNo record) { return cursor.reach(record); });
    writer->tellFeed(m_feed, m_book);
    for (const dbf::RecNo record : visibleRecords(m_registrations)) {
        if (!result) break;
        result = steps.visit(record, *writer);
    }
    if (result) result = writer->finish();
    const int64_t stored = writer->stored();
    writer.reset(); // an unfinished batch is dropped before the cursor closes
    // A close failure is returned only when the run itself succeeded; an earlier failure takes
    // precedence.
    if (const dbf::Result closed = cursor.close(); result && !closed) result = closed;
    steps.end(stored);

    saved.restore();
    // The position is restored only if that record is still among the rows the restored filter
    // shows.
    if (current != dbf::NoRecord && m_registrations.rowOf(current) >= 0)
        dbf::ignoreResult(m_registrations.gotoRecord(current), "best-effort restore of the user's position");
    return result;
}

} // namespace discard
