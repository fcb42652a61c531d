#pragma once

#include "EntryDialog.h"
#include "EntryViewDialog.h"
#include "TaskPeriod.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace data {
class DataModule;
}

namespace registration {
class RegistrationChoiceDialog;
}

namespace diary {

class CalendarDialog;
struct DiarySearch;
class DiarySearchDialog;
class TaskCheck;
class TaskListDialog;

// Receives one opener per command target (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// The deadline diary's dialogs and task commands, made once and kept for the whole run.
class DiaryDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs.
    DiaryDialogs(data::DataModule& data, QWidget* parent);
    ~DiaryDialogs() override;

    // The task commands "TasksToday", "TasksWeek", "TasksMonth", "TasksYear", "TasksOverdue"; the
    // calendar "TForm68"; the searches "TForm72" and "TForm74".
    void registerOpeners(const OpenerSink& sink);

    // What prints an entry (the entry view's "Nyomtatás"; disabled until given).
    void setPrinter(EntryViewDialog::Printer printer);
    // What shows the registration table's current record (the entry view's registration number).
    void setRegistrationOpener(std::function<void()> opener);

    // The task commands, also run at start-up for today.
    TaskCheck& tasks() { return *m_tasks; }
    CalendarDialog& calendar() { return *m_calendar; }
    EntryDialog& entryDialog(EntryDialog::Kind kind);
    EntryViewDialog& entryView() { return *m_entryView; }
    TaskListDialog& taskList() { return *m_taskList; }
    registration::RegistrationChoiceDialog& registrationChoice() { return *m_choice; }
    DiarySearchDialog& search(const DiarySearch& search);

private:
    // Puts the number of a registration chosen from the current book into the field.
    void chooseRegistration(QLineEdit* number);

    data::DataModule& m_data;
    std::unique_ptr<TaskCheck> m_tasks;
    EntryViewDialog* m_entryView;
    TaskListDialog* m_taskList;
    EntryDialog* m_add;
    EntryDialog* m_modify;
    EntryDialog* m_remove;
    CalendarDialog* m_calendar;
    DiarySearchDialog* m_byNumber;
    DiarySearchDialog* m_byText;
    registration::RegistrationChoiceDialog* m_choice;
};

// Makes the diary's dialogs (owned by parent) and registers their openers.
DiaryDialogs& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent);

} // namespace diary
