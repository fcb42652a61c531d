#include "TaskPeriod.h"

#include "ui/DateText.h"

namespace diary {

TaskPeriod TaskPeriod::of(Period period, const QDate& today)
{
    const QString todayText = ui::toDateText(today);
    switch (period) {
    case Period::Today:
        return {period, todayText, todayText};
    case Period::Week:
        // Qt numbers the weekdays Monday 1 to Sunday 7, so on a Sunday the week ends today.
        return {period, todayText, ui::toDateText(today.addDays(7 - today.dayOfWeek()))};
    case Period::Month:
        return {period, todayText, ui::toDateText(today.addDays(today.daysInMonth() - today.day()))};
    case Period::Year:
        return {period, todayText, ui::toDateText(today.addDays(today.daysInYear() - today.dayOfYear()))};
    case Period::Overdue:
        return {period, ui::toDateText(QDate(today.year(), 1, 1)), todayText};
    }
    return {period, todayText, todayText};
}

std::string TaskPeriod::filter() const
{
    // Date texts hold digits and full stops only, so they go between the quotes as they are.
    const std::string pending = "OK<>'true'";
    if (period == Period::Today) return "DAT='" + from.toStdString() + "' and " + pending;
    return "DAT>='" + from.toStdString() + "' and DAT<='" + to.toStdString() + "' and " + pending;
}

} // namespace diary
