#pragma once

#include <QDialog>

class QLabel;
class QTableView;

namespace dbf {
class Table;
}

namespace ui {
class RecordCounter;
}

namespace diary {

class EntryViewDialog;

// "Határidő napló szerinti aktuális feladatok:": the pending entries of a period, as the task
// command narrowed the diary, read-only by day and time; a double click shows one entry.
class TaskListDialog : public QDialog
{
    Q_OBJECT

public:
    TaskListDialog(dbf::Table& diary, EntryViewDialog& entryView, QWidget* parent = nullptr);

    // Shows the list under the heading (modal).
    void showTasks(const QString& heading);

    QLabel* heading() const { return m_heading; }
    ui::RecordCounter* counter() const { return m_counter; }
    QTableView* grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    dbf::Table& m_diary;
    EntryViewDialog& m_entryView;
    QLabel* m_heading;
    ui::RecordCounter* m_counter;
    QTableView* m_grid;
};

} // namespace diary
