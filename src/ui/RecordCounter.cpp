/*
 * Shows the open table's record count as text, or 0 when there is no table or the table is closed.
 */
#include "RecordCounter.h"

#include "dbf/Table.h"

namespace ui {

RecordCounter::RecordCounter(QWidget* parent) : QLabel(parent)
{
    refresh();
}

void RecordCounter::setTable(dbf::Table* table)
{
    m_table = table;
    refresh();
}

void RecordCounter::refresh()
{
    setCount(m_table && m_table->isOpen() ? m_table->recordCount() : 0);
}

void RecordCounter::setCount(int64_t count)
{
    setText(QString::number(count));
}

} // namespace ui
