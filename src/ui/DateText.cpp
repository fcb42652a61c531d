/*
 * Converts between QDate and the fixed ten-character text yyyy.MM.dd. Text is checked first by the
 * positions of its digits and full stops, then by the calendar through QDate.
 */
#include "DateText.h"

#include <QDate>
#include <QString>

namespace ui {

namespace {

constexpr int DateTextLength = 10;

int digitsValue(const QString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 10 + (text[i].unicode() - '0');
    return value;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool IsValidDateText(const QString& text)
{
    // Only the first ten characters count; anything after them is ignored.
    if (text.size() < DateTextLength) return false;
    for (int i = 0; i < DateTextLength; ++i) {
        const bool separator = i == 4 || i == 7;
        if (separator ? text[i] != QLatin1Char('.') : !isAsciiDigit(text[i])) return false;
    }
    const int year = digitsValue(text, 0, 4);
    const int month = digitsValue(text, 5, 2);
    const int day = digitsValue(text, 8, 2);
    // QDate knows the Gregorian month lengths, leap years included; it has no year 0.
    return year >= 1 && QDate::isValid(year, month, day);
}

bool isEmptyDateText(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String(".  .");
}

QString toDateText(const QDate& date)
{
    // A year outside 1 to 9999 does not fit four digits and gives an empty text.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return {};
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

QDate fromDateText(const QString& text)
{
    if (!IsValidDateText(text)) return {};
    return QDate(digitsValue(text, 0, 4), digitsValue(text, 5, 2), digitsValue(text, 8, 2));
}

} // namespace ui
