#pragma once

#include "TaskPeriod.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

namespace dbf {
class Table;
}

namespace diary {

// The five task commands (today, this week, this month, this year, overdue this year) and the
// start-up look at today's tasks: the diary is narrowed to the period's pending entries; with some
// found their list is shown, with none the period's message. The diary's order and filter are put
// back as they were however it ends. Widget-free: the list is whatever setTaskList gives.
class TaskCheck
{
public:
    // Shows the pending entries the diary is narrowed to under the heading (modal: returns when the
    // list is closed).
    using TaskList = std::function<void(const QString& heading)>;

    explicit TaskCheck(dbf::Table& diary) : m_diary(diary) {}

    void setTaskList(TaskList taskList) { m_taskList = std::move(taskList); }

    // The number of pending entries of the period (-1 when the diary could not be read).
    int64_t run(Period period, const QDate& today);

    // The list's heading and the message when nothing is pending.
    static QString heading(Period period);
    static QString nothingPending(Period period);

private:
    dbf::Table& m_diary;
    TaskList m_taskList;
};

} // namespace diary
