/*
 * Drives ui::DateEdit with simulated key presses and checks the masked year.month.day text it
 * shows, its empty state, and setting or clearing it from code.
 */
#include "ui/DateEdit.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(DateEdit, UntouchedHalfTypedAndFull)
{
    ui::DateEdit edit;
    EXPECT_EQ(edit.dateText(), QStringLiteral("    .  .  "));
    // Trimming the untouched mask leaves only the dots and the blanks between them.
    EXPECT_EQ(edit.dateText().trimmed(), QStringLiteral(".  ."));
    EXPECT_TRUE(edit.isEmptyDate());

    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("2024"));
    EXPECT_EQ(edit.dateText(), QStringLiteral("2024.  .  "));
    EXPECT_FALSE(edit.isEmptyDate());

    // Typing runs on past the dot, so month and day digits fill their places without a dot being
    // typed.
    QTest::keyClicks(&edit, QStringLiteral("0315"));
    EXPECT_EQ(edit.dateText(), QStringLiteral("2024.03.15"));
}

TEST(DateEdit, RefusesLettersAndShowsStoredDates)
{
    ui::DateEdit edit;
    QTest::keyClicks(&edit, QStringLiteral("ab2x0"));
    EXPECT_EQ(edit.dateText(), QStringLiteral("20  .  .  "));

    edit.setDateText(QStringLiteral("2008.02.29"));
    EXPECT_EQ(edit.dateText(), QStringLiteral("2008.02.29"));
    edit.setDateText(QString());
    EXPECT_TRUE(edit.isEmptyDate());
    edit.setDateText(QStringLiteral("2008.02.29"));
    edit.clearDate();
    EXPECT_EQ(edit.dateText(), QStringLiteral("    .  .  "));
}

} // namespace
