/*
 * The caller calls begin once and then unitDone for each unit. Every batchSize units the collected
 * changes are recorded into the transaction, the transaction is committed and a new one is opened;
 * finish commits the last partial batch. Any failure abandons the open batch, so committed counts
 * only the units of committed batches.
 */
#include "BatchedRun.h"

#include "dbf/Table.h"
#include "dbf/Transaction.h"

namespace bulk {

BatchedRun::BatchedRun(std::vector<dbf::Table*> members, int64_t batchSize, const data::ChangeFeed* feed)
    : m_members(std::move(members)), m_batchSize(batchSize > 0 ? batchSize : 1), m_feed(feed)
{
}

BatchedRun::~BatchedRun()
{
    // A run that neither finished nor was abandoned keeps nothing of its open batch.
    if (m_transaction) abandon();
}

dbf::Result BatchedRun::begin()
{
    m_transaction = std::make_unique<dbf::Transaction>();
    m_pending = 0;
    dbf::Result result;
    for (dbf::Table* table : m_members)
        if (result) result = m_transaction->add(*table);
    if (!result) abandon();
    return result;
}

dbf::Result BatchedRun::unitDone(data::BookChanges changes)
{
    for (data::BookChange& change : changes)
        m_changes.push_back(std::move(change));
    ++m_pending;
    // With batchSize 50, units 1 to 49 return here and unit 50 commits all of them.
    if (m_pending < m_batchSize) return {};
    dbf::Result result = commitBatch();
    // If this begin fails, no transaction is left open, so a later finish returns InvalidHandle.
    if (result) result = begin();
    return result;
}

dbf::Result BatchedRun::finish()
{
    return commitBatch();
}

dbf::Result BatchedRun::commitBatch()
{
    if (!m_transaction) return {dbf::ErrorCode::InvalidHandle, "no batch is open"};
    dbf::Result result;
    if (m_feed) result = m_feed->record(m_transaction.get(), m_changes);
    if (result) result = m_transaction->commit();
    if (!result) {
        // The commit has put every member back already; what is left is dropped.
        abandon();
        return result;
    }
    m_transaction.reset();
    m_committed += m_pending;
    m_pending = 0;
    // Changes are announced only after the commit has succeeded.
    if (m_feed) m_feed->announce(m_changes);
    m_changes.clear();
    return result;
}

void BatchedRun::abandon()
{
    for (dbf::Table* table : m_members)
        if (table->state() == dbf::TableState::Insert || table->state() == dbf::TableState::Edit)
            dbf::ignoreResult(
                table->cancel(),
                "abandoning after the failure being returned; the rollback below drops the batch either way");
    if (m_transaction)
        dbf::ignoreResult(m_transaction->rollback(), "rolling back only drops changes held in memory");
    m_transaction.reset();
    m_pending = 0;
    m_changes.clear();
}

} // namespace bulk
