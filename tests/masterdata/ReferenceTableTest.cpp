/*
 * Tests the master-data reference dialogs, each opened by its form name through the fixture's open
 * helper. The helper runs an optional callback while the dialog is on screen, so checks inside the
 * callback see the dialog's live state, and checks after it see what closing left behind. The
 * tests drive the shared name-day and settlement tables through filters, tags and finder typing.
 * Warnings are not shown; they are collected and read back with boxes() as "caption|text" entries.
 */
#include "MasterDataFixture.h"

#include "dbf/Table.h"
#include "masterdata/MasterDataSelector.h"
#include "masterdata/ReferenceFinderDialog.h"
#include "masterdata/ReferenceTableDialog.h"
#include "ui/RecordCounter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

using ReferenceTableTest = MasterDataFixture;

// The filter is set up first so the test can compare two routes. The menu route shows every record
// while open and puts the filter back on close. The selector route shows only the filtered rows.
// ASSERT_LT makes sure the filter really narrows the table, since otherwise both routes would give
// the same count.
TEST_F(ReferenceTableTest, NameDaysFromTheMenuShowEveryNameFromTheSelectorOnlyTheFilteredOnes)
{
    auto& nameDays = m_data->table("tbl_Nevnap");
    const int64_t all = nameDays.recordCount();
    // What the partner officer dialogs leave behind.
    ASSERT_TRUE(nameDays.setFilter("NEV='Albin'").isOk());
    EXPECT_TRUE(nameDays.setFiltered(true).isOk());
    const int64_t filtered = nameDays.recordCount();
    ASSERT_GT(filtered, 0);
    ASSERT_LT(filtered, all);

    auto& dialog = m_dialogs->nameDays();
    open(QStringLiteral("TForm17"), [&](QWidget*) {
        // While the dialog is open, the grid, the counter label and the DAT order all reflect the
        // whole table, not the filtered count.
        EXPECT_EQ(dialog.grid()->model()->rowCount(), all);
        EXPECT_EQ(dialog.counter()->text(), QString::number(all));
        EXPECT_EQ(nameDays.tag(), "DAT");
    });
    // Closing restores the filter and its smaller record count.
    EXPECT_TRUE(nameDays.filtered());
    EXPECT_EQ(nameDays.recordCount(), filtered);

    auto& selector = m_dialogs->selector();
    int64_t shown = -1;
    open(QStringLiteral("TForm34"), [&](QWidget*) {
        // whenShown is registered before the run button is clicked, so its callback catches the
        // name-day dialog that the selector opens. If that dialog never appears, shown stays -1
        // and the final check fails.
        whenShown([&](QWidget*) { shown = dialog.grid()->model()->rowCount(); });
        selector.combo()->setEditText(QStringLiteral("Névnapok"));
        selector.runButton()->click();
    });
    EXPECT_EQ(shown, filtered);
}

TEST_F(ReferenceTableTest, NameDayFinderGoesToTheFirstNameDayOfTheMonthTyped)
{
    auto& nameDays = m_data->table("tbl_Nevnap");
    ASSERT_TRUE(nameDays.setFilter("NEV='Albin'").isOk());
    EXPECT_TRUE(nameDays.setFiltered(true).isOk());

    auto& finder = m_dialogs->nameDayFinder();
    open(QStringLiteral("TForm47"), [&](QWidget* shown) {
        EXPECT_EQ(shown->windowTitle(), QStringLiteral(" Névnap kereső:"));
        EXPECT_EQ(finder.searchLabel()->text(), QStringLiteral("Dátum:"));
        EXPECT_EQ(finder.searchEdit()->maxLength(), 5);
        // Typing a partial date moves the table to the first DAT key starting with it, here
        // "03.01". Stepping back one record must land on a smaller key, which proves the match was
        // the first one. maxLength 5 fits a "MM.DD" value.
        QTest::keyClicks(finder.searchEdit(), "03.");
        EXPECT_EQ(nameDays.text("DAT"), "03.01");
        ASSERT_TRUE(nameDays.prior().isOk());
        EXPECT_LT(nameDays.text("DAT"), "03.");

        // The other search starts over with its own field.
        finder.choiceButtons().at(1)->click();
        EXPECT_TRUE(finder.searchEdit()->text().isEmpty());
        EXPECT_EQ(finder.searchLabel()->text(), QStringLiteral("Név:"));
        QTest::keyClicks(finder.searchEdit(), "Zsu");
        EXPECT_EQ(nameDays.tag(), "NEV");
        EXPECT_EQ(nameDays.text("NEV").rfind("Zsu", 0), 0u);
    });
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_TRUE(nameDays.filtered());
}

TEST_F(ReferenceTableTest, NameDayFinderOnAnEmptyTableOpensNothing)
{
    auto& nameDays = m_data->table("tbl_Nevnap");
    // The table is reopened exclusively before empty() removes every record. The finder then opens
    // without a callback, and its only visible effect is the single warning.
    ASSERT_TRUE(nameDays.close().isOk());
    ASSERT_TRUE(nameDays.open(dbf::OpenMode::Exclusive).isOk());
    ASSERT_TRUE(nameDays.empty().isOk());
    open(QStringLiteral("TForm47"));
    EXPECT_EQ(boxes(), QStringList{"Figyelem:|Üres a névnap adattábla !!!"});
}

TEST_F(ReferenceTableTest, SettlementOrderChosenStaysAfterClosing)
{
    auto& settlements = m_data->table("tbl_Irsz");
    auto& dialog = m_dialogs->settlements();
    open(QStringLiteral("TForm15"), [&](QWidget*) {
        ASSERT_EQ(dialog.orderButtons().size(), 2);
        EXPECT_TRUE(dialog.orderButtons().at(0)->isChecked());
        EXPECT_EQ(settlements.tag(), "IRSZ");
        // The chosen order button switches the tag at once, and finishing keeps it rather than
        // resetting to IRSZ.
        dialog.orderButtons().at(1)->click();
        EXPECT_EQ(settlements.tag(), "TELEP");
        dialog.finishButton()->click();
    });
    EXPECT_EQ(settlements.tag(), "TELEP");
}

TEST_F(ReferenceTableTest, PostalCodeFinderFromTheSearchMenuNeedsSettlements)
{
    auto& settlements = m_data->table("tbl_Irsz");
    auto& finder = m_dialogs->postalCodeFinder();
    QString caption;
    open(QStringLiteral("TForm240Search"), [&](QWidget* shown) { caption = shown->windowTitle(); });
    EXPECT_EQ(caption, QStringLiteral(" Település adatok keresése:"));
    EXPECT_EQ(finder.windowTitle(), QStringLiteral(" Irányítószám kereső:"));

    // With the settlements filtered to IRSZ='0000', the search entry gives only the warning,
    // whereas TForm240 still opens the finder, with an empty grid.
    ASSERT_TRUE(settlements.setFilter("IRSZ='0000'").isOk());
    EXPECT_TRUE(settlements.setFiltered(true).isOk());
    open(QStringLiteral("TForm240Search"));
    EXPECT_EQ(boxes(), QStringList{"Figyelem:|Üres a település adattábla !!!"});

    int rows = -1;
    open(QStringLiteral("TForm240"), [&](QWidget* shown) {
        caption = shown->windowTitle();
        rows = finder.grid()->model()->rowCount();
    });
    EXPECT_EQ(caption, QStringLiteral(" Irányítószám kereső:"));
    EXPECT_EQ(rows, 0);
}

} // namespace
