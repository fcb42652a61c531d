#pragma once

#include "data/ChangeFeed.h"
#include "dbf/Result.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dbf {
class Table;
class Transaction;
} // namespace dbf

namespace bulk {

// Writes a long run over a few tables as a series of transactions of `batchSize` units each. A unit
// (one registration with whatever else it changes) is whole inside one transaction, so a run broken
// off at any moment (an error, a crash, a full disk) leaves every unit either written or untouched,
// and the journals and the memory of pending changes stay small however long the run is. With a
// change feed, the changes of a batch's units are recorded into its transaction before each commit
// (so every unit has its history rows, and no row is without its unit) and announced after it.
class BatchedRun
{
public:
    BatchedRun(std::vector<dbf::Table*> members, int64_t batchSize, const data::ChangeFeed* feed = nullptr);
    ~BatchedRun();
    BatchedRun(const BatchedRun&) = delete;
    BatchedRun& operator=(const BatchedRun&) = delete;

    // Opens the first transaction over the members.
    dbf::Result begin();
    // One unit is complete with these changes; commits the batch when it is full and opens the next
    // one.
    dbf::Result unitDone(data::BookChanges changes = {});
    // Commits the units of the last, partly filled batch.
    dbf::Result finish();
    // Drops every change since the last commit: a record still being edited is cancelled and the
    // open transaction rolled back, so the members show the committed content again.
    void abandon();

    // Units whose batch has been committed.
    int64_t committed() const { return m_committed; }

private:
    dbf::Result commitBatch();

    std::vector<dbf::Table*> m_members;
    int64_t m_batchSize;
    const data::ChangeFeed* m_feed;
    data::BookChanges m_changes; // of the units of the open batch
    std::unique_ptr<dbf::Transaction> m_transaction;
    int64_t m_pending = 0;
    int64_t m_committed = 0;
};

} // namespace bulk
