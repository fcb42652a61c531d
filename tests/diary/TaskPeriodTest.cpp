#include "diary/TaskPeriod.h"

#include <gtest/gtest.h>

namespace {

using diary::Period;
using diary::TaskPeriod;

struct Case
{
    QDate today;
    // The last day of the week, month and year lists; every list starts today, the overdue list on
    // 1 January and ends today.
    const char* weekEnd;
    const char* monthEnd;
    const char* yearEnd;
};

TEST(TaskPeriodTest, EachListCoversTodayUpToTheEndOfItsPeriod)
{
    const Case cases[] = {
        // A week from Monday 28 December 2026 to Sunday 3 January 2027: it crosses a month and a
        // year end; the last days of the month and year cover themselves only.
        {{2026, 12, 28}, "2027.01.03", "2026.12.31", "2026.12.31"},
        {{2026, 12, 29}, "2027.01.03", "2026.12.31", "2026.12.31"},
        {{2026, 12, 30}, "2027.01.03", "2026.12.31", "2026.12.31"},
        {{2026, 12, 31}, "2027.01.03", "2026.12.31", "2026.12.31"},
        {{2027, 1, 1}, "2027.01.03", "2027.01.31", "2027.12.31"},
        {{2027, 1, 2}, "2027.01.03", "2027.01.31", "2027.12.31"},
        {{2027, 1, 3}, "2027.01.03", "2027.01.31", "2027.12.31"}, // Sunday: the week is today
        // February of leap and common years.
        {{2028, 2, 28}, "2028.03.05", "2028.02.29", "2028.12.31"},
        {{2028, 2, 29}, "2028.03.05", "2028.02.29", "2028.12.31"},
        {{2027, 2, 28}, "2027.02.28", "2027.02.28", "2027.12.31"},
        {{2028, 12, 31}, "2028.12.31", "2028.12.31", "2028.12.31"}, // a Sunday ending a leap year
    };
    for (const Case& c : cases) {
        const QString today = c.today.toString(QStringLiteral("yyyy.MM.dd"));
        SCOPED_TRACE(today.toStdString());
        const QString newYear = today.left(4) + QStringLiteral(".01.01");
        const struct
        {
            Period period;
            QString from;
            QString to;
        } expected[] = {
            {Period::Today, today, today},
            {Period::Week, today, QLatin1String(c.weekEnd)},
            {Period::Month, today, QLatin1String(c.monthEnd)},
            {Period::Year, today, QLatin1String(c.yearEnd)},
            {Period::Overdue, newYear, today},
        };
        for (const auto& e : expected) {
            const TaskPeriod period = TaskPeriod::of(e.period, c.today);
            EXPECT_EQ(period.from, e.from) << int(e.period);
            EXPECT_EQ(period.to, e.to) << int(e.period);
        }
    }
}

TEST(TaskPeriodTest, FilterTextsNameTheDaysAndLeaveDoneEntriesOut)
{
    EXPECT_EQ(TaskPeriod::of(Period::Week, QDate(2008, 8, 11)).filter(),
              "DAT>='2008.08.11' and DAT<='2008.08.17' and OK<>'true'");
    EXPECT_EQ(TaskPeriod::of(Period::Today, QDate(2008, 8, 11)).filter(), "DAT='2008.08.11' and OK<>'true'");
    // On a Sunday the week's filter still gives both ends.
    EXPECT_EQ(TaskPeriod::of(Period::Week, QDate(2008, 8, 17)).filter(),
              "DAT>='2008.08.17' and DAT<='2008.08.17' and OK<>'true'");
    EXPECT_EQ(TaskPeriod::of(Period::Overdue, QDate(2008, 8, 11)).filter(),
              "DAT>='2008.01.01' and DAT<='2008.08.11' and OK<>'true'");
}

} // namespace
