/*
 * Table-driven checks of the free date-text helpers: form and calendar validity of yyyy.mm.dd
 * text, what counts as an empty date, and conversion to and from QDate.
 */
#include "ui/DateText.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

namespace {

struct DateCase
{
    const char* text;
    bool valid;
};

TEST(DateText, IsValidDateTextChecksFormAndCalendar)
{
    // Trailing text after ten valid characters is accepted, but a shifted dot, a dash or
    // full-width digits are not.
    const DateCase cases[] = {
        {"2024.03.15", true},  {"2008.02.29", true}, // leap year
        {"2000.02.29", true},                        // every 400 years
        {"2009.02.29", false},                       // no leap year
        {"1900.02.29", false},                       // century, not a leap year
        {"2009.02.30", false}, {"2024.04.31", false},      {"2024.12.31", true},
        {"2024.13.01", false}, {"2024.00.10", false},      {"2024.01.00", false},
        {"0000.01.01", false}, {"2024.1 .15", false},      // a blank inside
        {"    .  .  ", false},                             // untouched editor
        {"", false},           {"2024.03.1", false},       // too short
        {"2024-03-15", false}, {"2024.03.15 extra", true}, // only the first ten characters count
        {"20240.3.15", false}, {"２０２４.03.15", false},  // digits of other scripts are not date digits
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(ui::IsValidDateText(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(DateText, EmptyMeansUntouchedOrBlank)
{
    EXPECT_TRUE(ui::isEmptyDateText(QStringLiteral("    .  .  ")));
    // Besides the full mask, its trimmed form and a null string count as empty; a single typed
    // part does not.
    EXPECT_TRUE(ui::isEmptyDateText(QStringLiteral(".  .")));
    EXPECT_TRUE(ui::isEmptyDateText(QString()));
    EXPECT_FALSE(ui::isEmptyDateText(QStringLiteral("2024.  .  ")));
    EXPECT_FALSE(ui::isEmptyDateText(QStringLiteral("    .03.  ")));
}

TEST(DateText, ConvertsBothWays)
{
    EXPECT_EQ(ui::toDateText(QDate(2024, 3, 5)), QStringLiteral("2024.03.05"));
    // Years below 1000 are zero-padded to four digits, and an invalid QDate gives empty text.
    EXPECT_EQ(ui::toDateText(QDate(987, 12, 31)), QStringLiteral("0987.12.31"));
    EXPECT_TRUE(ui::toDateText(QDate()).isEmpty());
    EXPECT_EQ(ui::fromDateText(QStringLiteral("2008.02.29")), QDate(2008, 2, 29));
    // A well-formed text that names no calendar day gives an invalid QDate.
    EXPECT_FALSE(ui::fromDateText(QStringLiteral("2009.02.29")).isValid());
}

} // namespace
