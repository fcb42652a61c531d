#pragma once

#include "data/ChangeFeed.h"
#include "dbf/Result.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <string>

namespace data {
class DataModule;
}
namespace dbf {
class Table;
class Transaction;
} // namespace dbf

namespace history {

struct HistoryRow;

// Writes the change history: installed as the change feed's recorder, it appends one chained row
// per change to the history table inside the transaction of the change, so a change and its rows
// are committed or lost together. Rows are only ever appended.
class HistoryRecorder
{
public:
    using Clock = std::function<QDateTime()>;

    // Installs itself on data's feed for as long as it lives. clock: the time of the rows
    // (the machine's clock when empty).
    explicit HistoryRecorder(data::DataModule& data, Clock clock = {});
    ~HistoryRecorder();
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // The rows of changes into tx (which takes the history table in), or durably on their own when
    // tx is nullptr. A failure leaves the history table as it was; the caller's change must stop.
    dbf::Result record(dbf::Transaction* tx, const data::BookChanges& changes);

private:
    dbf::Result append(HistoryRow& row);

    data::DataModule& m_data;
    dbf::Table& m_table;
    Clock m_clock;
    std::string m_user;
    std::string m_host;
};

} // namespace history
