#pragma once

#include <QDate>

#include <cstdint>
#include <optional>
#include <string_view>

namespace discard {

// Whether a registration's retention period has run out, counted from one of its date texts
// ("ÉÉÉÉ.HH.NN"). Every discarding decision goes through judge(): dates are turned into calendar
// day numbers (leap years, month ends) and subtracted, never compared as texts.
class RetentionDate
{
public:
    // The period of the retention code "Nem selejtezhető": a registration under it is never due.
    static constexpr int64_t NeverDays = 99999;

    enum class Verdict
    {
        Uninterpretable, // not a date text, or a day the calendar lacks (2009.02.29)
        Running,         // the period has not run out (also: the date lies after today)
        Expired,         // more than periodDays whole days lie between the date and today
    };

    // storedDate: the field's text as stored (blanks around it do not count). periodDays: the
    // retention period in days; NeverDays or more never expires.
    static Verdict judge(std::string_view storedDate, int64_t periodDays, const QDate& today);

    // The day number of a date text (consecutive over month, year and leap-day boundaries), or
    // nullopt when the text is not exactly "ÉÉÉÉ.HH.NN" with digits, a month 01-12 and a day the
    // month has in that year.
    static std::optional<int64_t> dayNumber(std::string_view text);
};

} // namespace discard
