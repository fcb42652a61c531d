#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace data {
class DataModule;
}
namespace dbf {
class Table;
}

namespace sys {

struct MaintainedTable;

// The three maintenance runs over the data module's tables: bringing back deleted records, removing
// them for good (pack) and rebuilding the index tags. Widget-free: what the user is told goes out
// through the callbacks, the dialogs show it.
class TableMaintenance
{
public:
    struct Listener
    {
        std::function<void(const QString& caption, const QString& text)> message;
        // The restore's progress in percent.
        std::function<void(int percent)> progress;
        // A table's result (restored or purged records) by its row in restorableTables();
        // Busy for a table another program holds, so it could not be purged.
        std::function<void(int row, int64_t count)> result;
        // The reindex log and its counter of tables processed.
        std::function<void(const QString& line)> log;
        std::function<void(int processed)> processed;
        // Runs a step on the window's thread and returns when it is done: every call above and every
        // use of a shared table goes through it, so the run itself may be on a worker, where it
        // works on cursors of its own. Unset: the step runs right away.
        std::function<void(const std::function<void()>& step)> onWindow;
        // Asked between tables (and between records of a restore): true ends the run there. What was
        // done stays done; every table is given back as the dialogs left it.
        std::function<bool()> stopRequested;
    };
    static constexpr int64_t Busy = -1;

    explicit TableMaintenance(data::DataModule& data) : m_data(data) {}

    // How much a run has to do, asked on the window's thread before it starts: the records of the
    // ticked tables (restore), the ticked tables (purge), the tables (reindex).
    int64_t restoreTotal(const std::vector<bool>& selected) const;
    int64_t purgeTotal(const std::vector<bool>& selected) const;
    int64_t reindexTotal() const;
    // How much the running run has done, in the same unit; safe to read from another thread.
    int64_t done() const { return m_done.load(); }

    // selected: one flag per row of restorableTables(). false when refused (a book table was ticked
    // but no book is chosen; the user was told).
    bool restore(const std::vector<bool>& selected, const Listener& listener);
    // Packs every ticked table it can have to itself; the tables another program holds are left
    // alone and named at the end. The names of those tables are returned.
    QStringList purge(const std::vector<bool>& selected, const Listener& listener);
    // Rebuilds the index tags of every table (the book's only when one is chosen); returns the
    // number of tables that failed.
    int reindex(const Listener& listener);

private:
    bool bookNeeded(const std::vector<bool>& selected, const QString& text, const Listener& listener) const;
    bool reindexOne(const MaintainedTable& table, const Listener& listener);
    // The records of each ticked table that is open; -1 for the others.
    std::vector<int64_t> restoreCounts(const std::vector<bool>& selected) const;
    // Brings back the deleted records of one table through a cursor of its own; the count restored.
    int64_t restoreOne(const MaintainedTable& entry, int64_t total, int& percent, const Listener& listener);
    // Tells the change feed that table was purged of removed deleted rows.
    void recordPurge(const dbf::Table& table, int64_t removed, const QString& caption,
                     const Listener& listener);

    data::DataModule& m_data;
    std::atomic<int64_t> m_done = 0;
};

} // namespace sys
