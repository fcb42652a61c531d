#pragma once

#include "data/ChangeFeed.h"
#include "dbf/Result.h"
#include "dbf/Table.h"

#include <cstdint>
#include <functional>

namespace discard {

class DiscardLogRow;
class MarkWriter;

// The frame of a run that sets or clears discard marks over the whole book: the registration
// filter is off for the run and comes back afterwards with the current registration; the marks go
// through a cursor of the run's own (RegistrationCursor), in batches together with the run's log
// row (MarkWriter); the cursor is closed before the shared one takes up what was stored.
class BookMarkRun
{
public:
    struct Steps
    {
        // With the number of registrations the run walks, before the first.
        std::function<void(int64_t total)> begin;
        // Looks at one registration, writing its new mark through writer; a failure stops the run.
        std::function<dbf::Result(dbf::RecNo record, MarkWriter& writer)> visit;
        // After the run, with the marks that are stored whatever happened.
        std::function<void(int64_t stored)> end;
    };

    // registrations: the book's tbl_Ikt; log: tbl_S_Naplo; fs: the file system the tables use
    // (nullptr = the real one); batchSize: marks per transaction.
    // feed: where each mark is told as a change of book (nullptr: nowhere).
    BookMarkRun(dbf::Table& registrations, dbf::Table& log, dbf::FileSystem* fs, int64_t batchSize,
                const data::ChangeFeed* feed = nullptr, QString book = {});

    // The marks stored before a failure stay, each with the log row counting it; the failure is
    // returned.
    dbf::Result run(DiscardLogRow& row, const Steps& steps);

private:
    dbf::Table& m_registrations;
    dbf::Table& m_log;
    dbf::FileSystem* m_fs;
    int64_t m_batchSize;
    const data::ChangeFeed* m_feed;
    QString m_book;
};

} // namespace discard
