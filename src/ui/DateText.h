#pragma once

class QDate;
class QString;

namespace ui {

// Dates are kept, shown and compared as ten-character texts "ÉÉÉÉ.HH.NN" (year.month.day).

// True when the first ten characters of text are a real calendar date "ÉÉÉÉ.HH.NN": digits with
// full stops at positions 5 and 8, month 01-12, a day that exists in that month of that year
// (February 29 only in leap years) and a year from 0001. Blanks anywhere make it false.
bool IsValidDateText(const QString& text);

// True for a date editor left empty: its text without the outer blanks is ".  ." (or nothing).
bool isEmptyDateText(const QString& text);

// "ÉÉÉÉ.HH.NN" for a valid date, empty for an invalid one.
QString toDateText(const QDate& date);

// The date a valid date text names; an invalid QDate when IsValidDateText refuses the text.
QDate fromDateText(const QString& text);

} // namespace ui
