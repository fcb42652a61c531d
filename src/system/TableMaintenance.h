#pragma once

#include <QString>
#include <QStringList>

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
    };
    static constexpr int64_t Busy = -1;

    explicit TableMaintenance(data::DataModule& data) : m_data(data) {}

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
    int64_t physicalCount(const char* object, const QString& caption, const Listener& listener);
    bool reindexOne(const MaintainedTable& table, const Listener& listener);
    // Tells the change feed that table was purged of removed deleted rows.
    void recordPurge(const dbf::Table& table, int64_t removed, const QString& caption,
                     const Listener& listener);

    data::DataModule& m_data;
};

} // namespace sys
