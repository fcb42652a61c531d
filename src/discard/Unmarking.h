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

// Revokes every discard mark of the current book at once: each marked registration gets its mark
// cleared (unset, as a registration that was never discarded), and the run is recorded in the
// discard log. The run covers the whole book whatever the registration filter, which it puts back
// afterwards.
class Unmarking
{
public:
    struct Progress
    {
        int64_t unmarked = 0;
        int64_t visited = 0;
        int64_t total = 0;
    };

    // registrations: the book's tbl_Ikt; log: tbl_S_Naplo; fs: the file system the tables use
    // (nullptr = the real one).
    Unmarking(dbf::Table& registrations, dbf::Table& log, dbf::FileSystem* fs = nullptr);

    // A failure stops the run: the marks revoked before it stay revoked, with the log row counting
    // them, and the result is returned.
    dbf::Result run(const QString& bookIdentifier, const QDate& today,
                    const std::function<void(const Progress&)>& report);

    const Progress& progress() const { return m_progress; }

    static constexpr int64_t BatchSize = 4000;

    // Where each mark is told as a change of the book (nullptr: nowhere).
    void setFeed(const data::ChangeFeed* feed) { m_feed = feed; }

private:
    dbf::Table& m_registrations;
    dbf::Table& m_log;
    dbf::FileSystem* m_fs;
    const data::ChangeFeed* m_feed = nullptr;
    Progress m_progress;
};

} // namespace discard
