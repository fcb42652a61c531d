/*
 * Writes SVE marks in batches, each inside one transaction over the registration and log tables.
 * set() opens the transaction on demand, moves to the record, edits, posts and collects a feed
 * change; it commits when m_pending reaches the batch size. commit() writes the log row's running
 * total, records the changes into the transaction, commits, and only then advances m_stored and
 * announces. Any failure goes to abandon(), which cancels open edits, rolls back and returns the
 * row to its last committed record. finish() commits a partial batch, and the destructor abandons
 * one left open.
 */
#include "MarkWriter.h"

#include "DiscardLogRow.h"

#include "data/RecordFields.h"
#include "dbf/Transaction.h"

#include <algorithm>

namespace discard {

MarkWriter::MarkWriter(dbf::Table& registrations, dbf::Table& log, DiscardLogRow& row, int64_t batchSize,
                       std::function<dbf::Result(dbf::RecNo)> reach)
    : m_registrations(registrations), m_log(log), m_row(row), m_batchSize(std::max<int64_t>(batchSize, 1)),
      m_reach(std::move(reach))
{
}

MarkWriter::~MarkWriter()
{
    if (m_transaction) abandon();
}

dbf::Result MarkWriter::begin()
{
    auto transaction = std::make_unique<dbf::Transaction>();
    dbf::Result result = transaction->add(m_registrations);
    if (result) result = transaction->add(m_log);
    if (!result) return result; // the destructor lets go of a member already taken
    m_transaction = std::move(transaction);
    return result;
}

void MarkWriter::tellFeed(const data::ChangeFeed* feed, const QString& book)
{
    m_feed = feed;
    m_book = book.trimmed();
}

dbf::Result MarkWriter::set(dbf::RecNo record, std::optional<bool> mark)
{
    dbf::Result result;
    if (!m_transaction) result = begin();
    if (result) result = m_reach ? m_reach(record) : m_registrations.gotoRecord(record);
    data::RecordFields::Values before;
    // The snapshot is taken only with a feed, after the record is reached and before the edit, so
    // differences() compares the stored values with the posted ones.
    if (result && m_feed) before = data::RecordFields::stored(m_registrations);
    if (result) result = m_registrations.edit();
    if (result) result = m_registrations.setLogical("SVE", mark);
    if (result) result = m_registrations.post();
    if (!result) {
        abandon();
        return result;
    }
    if (m_feed) {
        data::BookChange change{m_book,
                                mark.value_or(false) ? data::ChangeKind::DiscardMarked
                                                     : data::ChangeKind::DiscardUnmarked,
                                QString::fromStdString(m_registrations.text("ISZ"))};
        change.registration = data::RecordFields::current(m_registrations);
        change.fields = data::RecordFields::differences(before, change.registration);
        m_changes.push_back(std::move(change));
    }
    ++m_pending;
    // With a batch size of 4000, the 4000th set() returns the result of its commit; earlier ones
    // return success and leave the batch open.
    return m_pending >= m_batchSize ? commit() : result;
}

dbf::Result MarkWriter::finish()
{
    return m_transaction ? commit() : dbf::Result{};
}

dbf::Result MarkWriter::commit()
{
    // The row gets the total including this batch. For example, 8000 stored and 1500 pending
    // writes 9500, which commits together with those marks.
    dbf::Result result = m_row.write(m_stored + m_pending);
    if (result && m_feed) result = m_feed->record(m_transaction.get(), m_changes);
    if (result) result = m_transaction->commit();
    if (!result) {
        abandon();
        return result;
    }
    m_transaction.reset();
    m_row.committed();
    m_stored += m_pending;
    m_pending = 0;
    // Announcing only after a successful commit means listeners never hear of marks that were
    // rolled back.
    if (m_feed) m_feed->announce(m_changes);
    m_changes.clear();
    return result;
}

void MarkWriter::abandon()
{
    // A record left half-written by a failed step goes with the rest of the batch.
    if (m_registrations.state() != dbf::TableState::Browse)
        dbf::ignoreResult(
            m_registrations.cancel(),
            "abandoning after the failure being returned; the rollback below drops the batch either way");
    if (m_log.state() != dbf::TableState::Browse)
        dbf::ignoreResult(
            m_log.cancel(),
            "abandoning after the failure being returned; the rollback below drops the batch either way");
    if (m_transaction)
        dbf::ignoreResult(m_transaction->rollback(), "rolling back only drops changes held in memory");
    m_transaction.reset();
    // The row goes back to its committed record, so a row first appended in this failed batch is
    // forgotten and the next write appends it again.
    m_row.rolledBack();
    m_pending = 0;
    m_changes.clear();
}

} // namespace discard
