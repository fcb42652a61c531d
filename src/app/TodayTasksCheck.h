#pragma once

#include <QDate>

#include <cstdint>
#include <functional>

namespace dbf {
class Table;
}

namespace app {

// Looks for the deadline diary's entries of today that are not done yet (at start-up and for the
// "today's tasks" command). With some found, the task list is shown while the diary is filtered to
// them; with none, the user is told so. The diary's filter is put back as it was in both cases.
class TodayTasksCheck
{
public:
    // Shows the task list over the filtered diary (modal: returns when the list is closed).
    using TaskList = std::function<void()>;

    explicit TodayTasksCheck(dbf::Table& diary) : m_diary(diary) {}

    void setTaskList(TaskList taskList) { m_taskList = std::move(taskList); }

    // The number of pending entries of the day (-1 when the diary could not be read).
    int64_t run(const QDate& today);

private:
    dbf::Table& m_diary;
    TaskList m_taskList;
};

} // namespace app
