#include "discard/RetentionDate.h"

#include <gtest/gtest.h>

namespace {

using discard::RetentionDate;
using Verdict = RetentionDate::Verdict;

TEST(RetentionDateTest, JudgesTheRetentionPeriodByCalendarDays)
{
    const struct
    {
        const char* stored;
        int64_t days;
        QDate today;
        Verdict verdict;
    } cases[] = {
        // Exactly the period back is not due yet; one day more is.
        {"2009.02.09", 1, {2009, 2, 10}, Verdict::Running},
        {"2009.02.08", 1, {2009, 2, 10}, Verdict::Expired},
        // Across the end of a leap February (2008.02.29 lies between) and of a common one.
        {"2008.02.28", 1, {2008, 3, 1}, Verdict::Expired},
        {"2009.02.28", 1, {2009, 3, 1}, Verdict::Running},
        // A year of 365 days: the year holding 29 February is one day longer.
        {"2008.02.10", 365, {2009, 2, 10}, Verdict::Expired},
        {"2007.02.10", 365, {2008, 2, 10}, Verdict::Running},
        {"2007.02.09", 365, {2008, 2, 10}, Verdict::Expired},
        // Century years: 1900 has no 29 February, 2000 has one.
        {"1900.02.28", 1, {1900, 3, 1}, Verdict::Running},
        {"2000.02.28", 1, {2000, 3, 1}, Verdict::Expired},
        // Month ends and the turn of the year.
        {"2009.01.31", 28, {2009, 3, 1}, Verdict::Expired},
        {"2009.01.31", 29, {2009, 3, 1}, Verdict::Running},
        {"2008.12.31", 0, {2009, 1, 1}, Verdict::Expired},
        {"2009.04.30", 1, {2009, 5, 1}, Verdict::Running},
        {"2008.02.29", 346, {2009, 2, 10}, Verdict::Expired},
        {"2008.02.29", 347, {2009, 2, 10}, Verdict::Running},
        // Stored with the field's trailing blanks.
        {"2008.01.05", 30, {2009, 2, 10}, Verdict::Expired},
        // "Nem selejtezhető" is never due, however old the date.
        {"1700.01.01", RetentionDate::NeverDays, {2009, 2, 10}, Verdict::Running},
        {"0001.01.01", RetentionDate::NeverDays + 1, {2009, 2, 10}, Verdict::Running},
        {"1700.01.01", RetentionDate::NeverDays - 1, {2009, 2, 10}, Verdict::Expired},
        // A date after today has not started any period.
        {"2010.01.01", 0, {2009, 2, 10}, Verdict::Running},
        {"2009.02.11", 0, {2009, 2, 10}, Verdict::Running},
        // Not a date, or a day the calendar lacks.
        {"2008.02.30", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"2009.02.29", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"1900.02.29", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"2008.04.31", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"2008.13.01", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"2008.00.10", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"2008.01.00", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"2008.1.05", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"2008/01/05", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"20a8.01.05", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"2008.01.051", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"", 1, {2009, 2, 10}, Verdict::Uninterpretable},
        {"    .  .  ", 1, {2009, 2, 10}, Verdict::Uninterpretable},
    };
    for (const auto& c : cases) {
        std::string stored = c.stored;
        if (std::string_view(c.stored) == "2008.01.05") stored += "  ";
        EXPECT_EQ(RetentionDate::judge(stored, c.days, c.today), c.verdict)
            << c.stored << " + " << c.days << " days, today " << c.today.toString(Qt::ISODate).toStdString();
    }
}

// Every day from 1600 to 2400 is one more than the day before, as the Gregorian calendar counts.
TEST(RetentionDateTest, DayNumbersRunWithoutGapsThroughTheCalendar)
{
    const QDate start(1600, 1, 1);
    const auto first = RetentionDate::dayNumber("1600.01.01");
    ASSERT_TRUE(first);
    for (QDate day = start; day.year() <= 2400; day = day.addDays(1)) {
        const std::string text = day.toString(QStringLiteral("yyyy.MM.dd")).toStdString();
        const auto number = RetentionDate::dayNumber(text);
        ASSERT_TRUE(number) << text;
        ASSERT_EQ(*number - *first, start.daysTo(day)) << text;
    }
}

} // namespace
