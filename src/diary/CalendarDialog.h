#pragma once

#include "registration/SavedFilter.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace ui {
class DateEdit;
class FieldBinder;
} // namespace ui

namespace diary {

class EntryDialog;

// "Határidő napló karbantartás:": a month calendar, the chosen day's entries (done ones too) with
// the day's name-days, and the buttons that add, modify, delete and mark entries done. The diary and
// the name-day table are shown unfiltered while it is open and get their filters back when it closes.
class CalendarDialog : public QDialog
{
    Q_OBJECT

public:
    // add, modify, remove: the entry dialogs of the day.
    CalendarDialog(data::DataModule& data, EntryDialog& add, EntryDialog& modify, EntryDialog& remove,
                   QWidget* parent = nullptr);
    ~CalendarDialog() override;

    // Opens the dialog (modal) on today.
    void openOnToday();

    // Shows a day: its date, name-days and entries.
    void showDay(const QDate& day);
    QDate day() const { return m_day; }

    // The buttons' work.
    void addEntry();
    void modifyEntry();
    void deleteEntry();
    void markDone();

    void done(int result) override;

    QCalendarWidget* calendar() const { return m_calendar; }
    ui::DateEdit* dayField() const { return m_dayField; }
    QLabel* nameDay() const { return m_names; }
    QLabel* meaning() const { return m_meaning; }
    QTableView* grid() const { return m_grid; }
    QPlainTextEdit* description() const { return m_description; }

private:
    void showNameDay();
    // The typed day, when it names one; else the program's date message.
    void dayTyped();
    // false after saying the day has no entry.
    bool entryChosen() const;

    data::DataModule& m_data;
    dbf::Table& m_diary;
    dbf::Table& m_nameDays;
    EntryDialog& m_add;
    EntryDialog& m_modify;
    EntryDialog& m_remove;
    QDate m_day;
    std::optional<registration::SavedFilter> m_savedDiary;
    std::optional<registration::SavedFilter> m_savedNameDays;
    QCalendarWidget* m_calendar;
    ui::DateEdit* m_dayField;
    QLabel* m_names;
    QLabel* m_meaning;
    QTableView* m_grid;
    QPlainTextEdit* m_description;
    ui::FieldBinder* m_binder;
};

} // namespace diary
