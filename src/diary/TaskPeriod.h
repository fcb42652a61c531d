#pragma once

#include <QDate>
#include <QString>

#include <string>

namespace diary {

// The periods the task lists cover, counted from today.
enum class Period
{
    Today,   // today only
    Week,    // today up to the coming Sunday (a week runs Monday to Sunday)
    Month,   // today up to the last day of the month
    Year,    // today up to 31 December
    Overdue, // 1 January of this year up to today, today included
};

// The days of a period as date texts "ÉÉÉÉ.HH.NN", both ends included, and the diary filter that
// shows its pending entries. Widget-free, so the date arithmetic can be checked against a calendar.
struct TaskPeriod
{
    Period period = Period::Today;
    QString from;
    QString to;

    // The period's days for the given today (a valid date of the years 1 to 9999).
    static TaskPeriod of(Period period, const QDate& today);

    // The filter on the diary table: the entries of the period whose done marker is not true (a
    // marker never set counts as pending). Today's list compares the day for equality, the others
    // give both ends even when they fall on the same day.
    std::string filter() const;
};

} // namespace diary
