#pragma once

#include "data/ChangeFeed.h"
#include "dbf/Result.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

namespace dbf {
class FileSystem;
class Table;
} // namespace dbf

namespace discard {

// Marks as discarded every registration of the current book whose retention period, counted from
// the chosen date of the registration, has run out (RetentionDate), and records the run in the
// discard log. The run sees the whole book whatever the registration filter, which it puts back
// afterwards. Cancelled registrations are treated like any other.
class AutomaticDiscard
{
public:
    enum class Reference
    {
        Arrival,    // ERKDAT, "Érkezés dátuma"
        Forwarding, // TOVDAT, "Továbbítás dátuma"
        Archive,    // IRLEAD, "Irattárba adás dátuma"
    };

    enum class Refusal
    {
        None,
        NoCode,       // no retention period chosen
        LookupFailed, // the retention table could not be searched (then also UnknownCode)
        UnknownCode,  // the code is not in the retention table
        NoDays,       // the code has no number of days
    };

    struct Counters
    {
        int64_t marked = 0;          // newly marked by this run
        int64_t alreadyMarked = 0;   // due, but marked before
        int64_t uninterpretable = 0; // of the chosen period, with a reference date that is no date
        int64_t visited = 0;         // registrations looked at so far
        int64_t total = 0;           // registrations of the book
    };

    // Marks per transaction: small enough to keep memory and journals small, large enough that the
    // commits do not dominate a run.
    static constexpr int64_t BatchSize = 4000;

    // registrations: the book's tbl_Ikt; retention: tbl_T_Mido; log: tbl_S_Naplo; fs: the file
    // system the tables use (nullptr = the real one).
    AutomaticDiscard(dbf::Table& registrations, dbf::Table& retention, dbf::Table& log,
                     dbf::FileSystem* fs = nullptr, int64_t batchSize = BatchSize);

    // Looks the code up in the retention table (its order is put back); on None, days holds the
    // period. The code is taken trimmed.
    Refusal check(const QString& code, int64_t& days, dbf::Result& lookupError);

    // Walks every registration of the book, marking those of this code that are due, and reports
    // after each (report may be empty). A failure stops the run: the marks stored before it stay,
    // each with the log row counting it, and the result is returned.
    dbf::Result run(const QString& code, int64_t days, Reference reference, const QString& bookIdentifier,
                    const QDate& today, const std::function<void(const Counters&)>& report);

    const Counters& counters() const { return m_counters; }

    // The log's FELT text of a run.
    static QString condition(const QString& code, Reference reference);

    // Where each mark is told as a change of the book (nullptr: nowhere).
    void setFeed(const data::ChangeFeed* feed) { m_feed = feed; }

private:
    dbf::Table& m_registrations;
    dbf::Table& m_retention;
    dbf::Table& m_log;
    dbf::FileSystem* m_fs;
    const data::ChangeFeed* m_feed = nullptr;
    int64_t m_batchSize;
    Counters m_counters;
};

} // namespace discard
