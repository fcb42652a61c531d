#pragma once

#include <QLabel>

#include <cstdint>

namespace dbf {
class Table;
}

namespace ui {

// The label beside "Tárolt rekordok száma" / "Tárolva": the number of records visible through the
// table's filter and link, as of the last refresh().
class RecordCounter : public QLabel
{
    Q_OBJECT

public:
    explicit RecordCounter(QWidget* parent = nullptr);

    // Not owned; refreshes at once.
    void setTable(dbf::Table* table);
    void refresh();
    // Shows a count the table rules computed (their after-post/delete/scroll counter refresh).
    void setCount(int64_t count);

private:
    dbf::Table* m_table = nullptr;
};

} // namespace ui
