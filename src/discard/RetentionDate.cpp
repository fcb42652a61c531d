#include "RetentionDate.h"

namespace discard {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int twoDigits(std::string_view text, size_t at)
{
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 in the proleptic Gregorian calendar (the usual civil-calendar count: years
// begin in March so the leap day ends a year, and eras of 400 years repeat exactly).
int64_t daysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<int64_t> RetentionDate::dayNumber(std::string_view text)
{
    if (text.size() != 10 || text[4] != '.' || text[7] != '.') return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(text[i])) return std::nullopt;
    const int year = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + twoDigits(text, 2);
    const int month = twoDigits(text, 5);
    const int day = twoDigits(text, 8);
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return daysFromCivil(year, month, day);
}

RetentionDate::Verdict RetentionDate::judge(std::string_view storedDate, int64_t periodDays,
                                            const QDate& today)
{
    const std::optional<int64_t> date = dayNumber(trimmed(storedDate));
    if (!date) return Verdict::Uninterpretable;
    if (periodDays >= NeverDays) return Verdict::Running;
    const int64_t elapsed = daysFromCivil(today.year(), today.month(), today.day()) - *date;
    // A date after today starts no period yet: a mistyped future year must not discard anything.
    return elapsed >= 0 && elapsed > periodDays ? Verdict::Expired : Verdict::Running;
}

} // namespace discard
