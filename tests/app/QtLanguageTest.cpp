#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The application speaks Hungarian in Qt's own texts too: file choosers, context menus, calendar.
TEST(QtLanguage, QtsOwnTextsAndTheCalendarAreHungarian)
{
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("File &name:"));
    EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copy"));
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("január"));
}

} // namespace
