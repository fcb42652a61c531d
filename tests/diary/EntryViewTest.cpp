/*
 * Tests the diary's entry view, opened from today's task list, and the two search dialogs, using
 * entries whose registration numbers may or may not match a registration in the chosen book. Hooks
 * set on the dialogs stand in for showing a registration and for printing, so the test can read
 * what would have been shown or printed. The first test walks the entry view through three entries
 * by moving the diary's cursor, then marks the entry whose registration is missing as done through
 * the calendar. The second checks that each search lands on the expected entry and leaves the
 * diary's order and filter as they were.
 */
#include "DiaryFixture.h"

#include "diary/DiarySearch.h"
#include "diary/DiarySearchDialog.h"
#include "diary/EntryViewDialog.h"
#include "diary/TaskListDialog.h"

#include <QLineEdit>
#include <QTableView>

namespace {

using EntryViewTest = DiaryFixture;

TEST_F(EntryViewTest, AnEntryWhoseRegistrationIsGoneStillShowsAndCanBeMarkedDone)
{
    addEntry("2026.12.15", "10:00", "elveszett iktatás", std::nullopt, "ADÓ-0000001-0000001-");
    addEntry("2026.12.15", "11:00", "megmaradt iktatás", std::nullopt, "ADÓ-0000002-0000001-");
    addEntry("2026.12.15", "12:00", "önálló bejegyzés");
    // Only ADÓ-0000002-0000001- exists in the book, so the first entry's number matches nothing.
    chooseBook();
    QStringList shownRegistrations;
    m_dialogs->setRegistrationOpener(
        [&] { shownRegistrations << QString::fromStdString(m_data->table("tbl_Ikt").text("ISZ")); });
    QHash<QString, QString> printed;
    m_dialogs->setPrinter([&](const QHash<QString, QString>& values) { printed = values; });

    // Today's list shows all three; the entry view goes from the first to the last.
    open("TasksToday", [&](QWidget*) {
        auto& list = m_dialogs->taskList();
        ASSERT_EQ(list.grid()->model()->rowCount(), 3);
        whenShown([&](QWidget* view) {
            auto& entry = m_dialogs->entryView();
            EXPECT_EQ(view, &entry);
            EXPECT_EQ(entry.numberField()->text(), "ADÓ-0000001-0000001-");
            entry.openRegistration();
            EXPECT_EQ(boxes(), QStringList{"Figyelem:|Nem találhatók az iktatás adatok !!!"});

            // The view follows the diary's cursor, so next() shows the second entry.
            EXPECT_TRUE(diary().next().isOk());
            EXPECT_EQ(entry.numberField()->text(), "ADÓ-0000002-0000001-");
            entry.openRegistration();
            EXPECT_EQ(shownRegistrations, QStringList{"ADÓ-0000002-0000001-"});
            // The registrations' order is put back.
            EXPECT_EQ(m_data->table("tbl_Ikt").tag(), "CIM");

            m_services.clearRecord();
            EXPECT_TRUE(diary().next().isOk());
            entry.openRegistration();
            // The third entry has an empty number.
            EXPECT_EQ(boxes(), QStringList{"Figyelem:|Iktató szám nincs megadva !!!"});

            click(view, "BitBtn2");
            EXPECT_EQ(printed.value("SZOV"), "önálló bejegyzés");
            EXPECT_EQ(printed.value("DAT"), "2026.12.15");
            EXPECT_EQ(printed.value("TIME"), "12:00");
            // An unset OK prints as Nem.
            EXPECT_EQ(printed.value("OK"), "Nem");
            click(view, "BitBtn1");
        });
        // Double-clicking the first row opens the entry view queued above.
        emit list.grid()->doubleClicked(list.grid()->model()->index(0, 0));
    });

    // The calendar marks the lost registration's entry done all the same.
    m_services.clearRecord();
    open("TForm68", [&](QWidget* dialog) {
        EXPECT_TRUE(diary().first().isOk());
        ASSERT_EQ(diary().text("ISZ"), "ADÓ-0000001-0000001-");
        click(dialog, "BitBtn4");
        EXPECT_EQ(boxes(), QStringList{"Eljárás:|Kiválasztott bejegyzés elintézettként megjelölve !"});
        EXPECT_EQ(diary().logical("OK"), true);
    });
}

TEST_F(EntryViewTest, SearchesMoveToTheFirstEntryNotBeforeTheTypedTextAndListDoneEntriesToo)
{
    addEntry("2026.12.01", "10:00", "Számla", true, "ADÓ-0000003-0000001-");
    addEntry("2026.12.02", "10:00", "Árajánlat", std::nullopt, "ADÓ-0000001-0000001-");
    addEntry("2026.12.03", "10:00", "Levél", std::nullopt, "ADÓ-0000002-0000001-");
    // The filter hides the done Számla entry from the diary, yet each search grid lists all three.
    ASSERT_TRUE(diary().setFilter("OK <> 'true'").isOk());
    ASSERT_TRUE(diary().setFiltered(true).isOk());
    // Kept to check that each search puts the diary's order back.
    const std::string order = diary().tag();

    const struct
    {
        const char* target;
        const diary::DiarySearch& search;
        const char* typed;
        const char* found; // SZOV of the entry found
    } cases[] = {
        {"TForm72", diary::DiarySearch::byNumber(), "ADÓ-0000002", "Levél"},
        {"TForm72", diary::DiarySearch::byNumber(), "ADÓ-0000003-0000001-", "Számla"},
        {"TForm74", diary::DiarySearch::byText(), "L", "Levél"},
        {"TForm74", diary::DiarySearch::byText(), "Sz", "Számla"},
        {"TForm74", diary::DiarySearch::byText(), "B", "Levél"},
    };
    // Each search moves to the first entry at or after the typed text in its own order:
    // ADÓ-0000002 finds Levél's number, and B, which no text starts with, finds Levél as the next
    // text after Árajánlat.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open(QLatin1String(c.target), [&](QWidget*) {
            auto& dialog = m_dialogs->search(c.search);
            EXPECT_EQ(dialog.grid()->model()->rowCount(), 3);
            dialog.searchField()->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(diary().text("SZOV"), c.found);
            dialog.accept();
        });
        EXPECT_EQ(diary().tag(), order);
        EXPECT_TRUE(diary().filtered());
        // After each search the filter is on again and hides Számla, leaving 2.
        EXPECT_EQ(diary().recordCount(), 2);
    }
    EXPECT_TRUE(boxes().isEmpty());
}

} // namespace
