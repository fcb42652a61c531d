#pragma once

#include "data/ChangeFeed.h"
#include "dbf/Result.h"
#include "dbf/Table.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace dbf {
class Transaction;
}

namespace discard {

class DiscardLogRow;

// Stores the discard marks (SVE) of a run over the registrations together with the run's log row.
// The marks go in batches; each batch is one transaction over the registration table and the log,
// carrying the log row with the total so far. A crash leaves every registration marked or not,
// never torn, and the log row naming exactly the marks that are stored; running again finds the
// stored marks and does not set them twice.
class MarkWriter
{
public:
    // registrations: the cursor the marks are written through; reach makes a record current on it
    // (empty: gotoRecord). batchSize: marks per transaction (at least 1). The writer moves the
    // cursor; the caller puts it back.
    MarkWriter(dbf::Table& registrations, dbf::Table& log, DiscardLogRow& row, int64_t batchSize,
               std::function<dbf::Result(dbf::RecNo)> reach = {});
    // Drops a batch that was neither finished nor failed (an early way out).
    ~MarkWriter();
    MarkWriter(const MarkWriter&) = delete;
    MarkWriter& operator=(const MarkWriter&) = delete;

    // Each mark is told to feed as a change of the registration in book: recorded into its batch's
    // transaction and announced after the commit. Without a feed nothing is told.
    void tellFeed(const data::ChangeFeed* feed, const QString& book);

    // Gives the registration its new mark (true, or unset). On failure the unfinished batch is
    // dropped: its marks and the log row's count are back as they were.
    dbf::Result set(dbf::RecNo record, std::optional<bool> mark);
    // Stores the unfinished batch.
    dbf::Result finish();

    // Marks stored so far (committed batches).
    int64_t stored() const { return m_stored; }
    // Marks set so far, stored or waiting in the batch.
    int64_t marked() const { return m_stored + m_pending; }

private:
    dbf::Result begin();
    dbf::Result commit();
    void abandon();

    dbf::Table& m_registrations;
    dbf::Table& m_log;
    DiscardLogRow& m_row;
    int64_t m_batchSize;
    std::function<dbf::Result(dbf::RecNo)> m_reach;
    std::unique_ptr<dbf::Transaction> m_transaction;
    const data::ChangeFeed* m_feed = nullptr;
    QString m_book;
    data::BookChanges m_changes; // of the open batch
    int64_t m_stored = 0;
    int64_t m_pending = 0;
};

} // namespace discard
