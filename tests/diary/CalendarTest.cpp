/*
 * Drives the diary's calendar dialog, opened through the TForm68 target, together with the add,
 * modify and delete entry dialogs it opens. Each step is checked against the message boxes the
 * scripted services record and the rows shown for the selected day. The fixture's today is
 * 2026.12.15, so the calendar opens on that day. Each modal dialog is handled by a whenShown
 * callback queued before the click that opens it; the callback runs inside the modal loop, so its
 * checks finish before the click returns. Buttons are found by object name, and the same BitBtn
 * name does different things in the calendar and in the entry dialogs. Filters set on the diary
 * and name-day tables before the dialog opens are checked again after it closes.
 */
#include "DiaryFixture.h"

#include "diary/CalendarDialog.h"
#include "diary/DiaryEntry.h"
#include "diary/EntryDialog.h"
#include "registration/RegistrationChoiceDialog.h"
#include "ui/DateEdit.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

namespace {

// The warning each action on a day without entries should give, written as caption and text joined
// by a bar, as boxes() builds them.
const QString noEntry =
    QStringLiteral("Figyelem:|Eljárás nem hajtható végre (nincs bejegyzés az aktuális napra) !!!");

class CalendarTest : public DiaryFixture
{
protected:
    diary::CalendarDialog& calendar() { return m_dialogs->calendar(); }
    // Rows of the calendar's grid, which lists the entries of the selected day.
    int gridRows() { return calendar().grid()->model()->rowCount(); }

    static void typeTime(QLineEdit* field, const char* digits)
    {
        field->clear();
        // Clearing the field and putting the cursor at 0 makes the digits fill the time mask from
        // its start; an empty string leaves the mask blank.
        field->setCursorPosition(0);
        QTest::keyClicks(field, QLatin1String(digits));
    }
};

TEST_F(CalendarTest, EntriesOfTheDayAreAddedModifiedMarkedDoneAndDeletedThroughTheDialogs)
{
    // The day before today, so today's grid starts empty.
    addEntry("2026.12.14", "09:00", "tegnapi");
    // Another dialog left the diary and the name-days filtered.
    ASSERT_TRUE(diary().setFilter("SZOV = 'tegnapi'").isOk());
    ASSERT_TRUE(diary().setFiltered(true).isOk());
    dbf::Table& nameDays = m_data->table("tbl_Nevnap");
    ASSERT_TRUE(nameDays.setFilter("NEV = 'Aba'").isOk());
    ASSERT_TRUE(nameDays.setFiltered(true).isOk());

    open("TForm68", [&](QWidget* dialog) {
        EXPECT_EQ(calendar().dayField()->dateText(), "2026.12.15");
        EXPECT_EQ(calendar().calendar()->selectedDate(), QDate(2026, 12, 15));
        // The name-day filter is off while the calendar looks the day up.
        EXPECT_TRUE(QStringList({"Detre", "Dezsér", "Dezsider", "Dezső", "Mária", "Valér", "Valérián"})
                        .contains(calendar().nameDay()->text()))
            << calendar().nameDay()->text().toStdString();
        EXPECT_EQ(gridRows(), 0);

        // Nothing to modify, delete or mark on an empty day.
        for (const char* button : {"BitBtn2", "BitBtn3", "BitBtn4"})
            click(dialog, button);
        EXPECT_EQ(boxes(), QStringList({noEntry, noEntry, noEntry}));
        // Drops the three recorded boxes, so later boxes() checks see only new ones.
        m_services.clearRecord();

        // Queued before the calendar's BitBtn1 is clicked below; the whole add session runs inside
        // this callback.
        whenShown([&](QWidget* add) {
            auto& entry = m_dialogs->entryDialog(diary::EntryDialog::Kind::Add);
            EXPECT_EQ(add, &entry);
            EXPECT_EQ(entry.dateField()->text(), "2026.12.15");
            EXPECT_TRUE(entry.dateField()->isReadOnly());
            const struct
            {
                const char* time;
                const char* text;
                const char* message;
            } refused[] = {
                {"", "Ügyfél visszahívása", "Az időpont megadása kötelező !!!"},
                {"930", "Ügyfél visszahívása", "Hibás az időpont formátuma (helyes formátum: oo:pp) !!!"},
                {"0930", "   ", "A bejegyzéshez szöveg megadása kötelező !!!"},
            };
            // Each attempt gives its own single warning and saves nothing.
            for (const auto& r : refused) {
                m_services.clearRecord();
                typeTime(entry.timeField(), r.time);
                entry.textField()->setText(QString::fromUtf8(r.text));
                click(add, "BitBtn1");
                EXPECT_EQ(boxes(), QStringList{QStringLiteral("Figyelem:|") + QString::fromUtf8(r.message)});
            }
            EXPECT_EQ(diary().recordCount(), 0);

            m_services.clearRecord();
            typeTime(entry.timeField(), "0930");
            entry.textField()->setText(QStringLiteral("Ügyfél visszahívása"));
            entry.descriptionField()->setPlainText(QStringLiteral("Telefonon, délelőtt."));
            click(add, "BitBtn1");
            // Hours and minutes are taken as typed.
            typeTime(entry.timeField(), "9999");
            entry.textField()->setText(QStringLiteral("Késői ügy"));
            click(add, "BitBtn1");
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
            // Ready for the next entry of the same day.
            EXPECT_EQ(entry.timeField()->displayText(), "  :  ");
            EXPECT_EQ(entry.textField()->text(), "");
            EXPECT_EQ(entry.dateField()->text(), "2026.12.15");
            click(add, "BitBtn3");
        });
        click(dialog, "BitBtn1");
        // Two entries were saved; the entry for 2026.12.14 stays off this day's grid.
        ASSERT_EQ(gridRows(), 2);
        EXPECT_TRUE(diary().first().isOk());
        EXPECT_EQ(diary().text("TIME"), "09:30");
        EXPECT_EQ(diary().text("SZOV"), "Ügyfél visszahívása");
        EXPECT_EQ(diary().text("LEIR"), "Telefonon, délelőtt.");
        // A new entry's OK is left unset, not false.
        EXPECT_EQ(diary().logical("OK"), std::nullopt);
        // The description box follows the current record, here the first entry.
        EXPECT_EQ(calendar().description()->toPlainText(), "Telefonon, délelőtt.");
        EXPECT_TRUE(diary().last().isOk());
        EXPECT_EQ(diary().text("TIME"), "99:99");

        // Modify the first entry.
        EXPECT_TRUE(diary().first().isOk());
        whenShown([&](QWidget* modify) {
            auto& entry = m_dialogs->entryDialog(diary::EntryDialog::Kind::Modify);
            EXPECT_EQ(modify, &entry);
            EXPECT_EQ(entry.timeField()->text(), "09:30");
            EXPECT_EQ(entry.textField()->text(), "Ügyfél visszahívása");
            entry.textField()->setText(QStringLiteral("Ügyfél visszahívása újra"));
            click(modify, "BitBtn1");
            EXPECT_EQ(boxes(), QStringList{"Figyelem:|Adatok módosítása rendben megtörtént !!!"});
            click(modify, "BitBtn3");
        });
        // The modify dialog keeps the date and the row count; only the text changes.
        click(dialog, "BitBtn2");
        EXPECT_EQ(gridRows(), 2);
        EXPECT_EQ(diary().text("SZOV"), "Ügyfél visszahívása újra");
        EXPECT_EQ(diary().text("DAT"), "2026.12.15");

        // Done, then done again.
        m_services.clearRecord();
        click(dialog, "BitBtn4");
        // Marking the same entry again gives a warning instead of a second success.
        click(dialog, "BitBtn4");
        EXPECT_EQ(boxes(),
                  QStringList({"Eljárás:|Kiválasztott bejegyzés elintézettként megjelölve !",
                               "Figyelem:|A kiválasztott bejegyzés már meg van jelölve elintézettként !!!"}));
        EXPECT_EQ(diary().logical("OK"), true);

        // Delete it: at once, the dialog closes itself.
        m_services.clearRecord();
        whenShown([&](QWidget* remove) {
            auto& entry = m_dialogs->entryDialog(diary::EntryDialog::Kind::Delete);
            EXPECT_EQ(remove, &entry);
            EXPECT_TRUE(entry.textField()->isReadOnly());
            EXPECT_EQ(entry.textField()->text(), "Ügyfél visszahívása újra");
            click(remove, "BitBtn1");
            EXPECT_FALSE(remove->isVisible());
        });
        click(dialog, "BitBtn3");
        EXPECT_EQ(boxes(), QStringList{"Eljárás:|A napló bejegyzés törlése megtörtént !"});
        // The late entry is left as the only row and becomes the current record.
        EXPECT_EQ(gridRows(), 1);
        EXPECT_EQ(diary().text("SZOV"), "Késői ügy");
        click(dialog, "BitBtn5");
    });

    // After the dialog closes, both tables have their earlier filters and filtered flags back.
    EXPECT_EQ(diary().filter(), "SZOV = 'tegnapi'");
    EXPECT_TRUE(diary().filtered());
    EXPECT_EQ(nameDays.filter(), "NEV = 'Aba'");
    EXPECT_TRUE(nameDays.filtered());
    ASSERT_TRUE(diary().setFiltered(false).isOk());
    EXPECT_EQ(diary().recordCount(), 2);
    EXPECT_EQ(diary().physicalCount(), 3); // the deleted entry can still be restored
}

TEST_F(CalendarTest, ATypedDayMustBeACalendarDay)
{
    // A day without any name-day.
    dbf::Table& nameDays = m_data->table("tbl_Nevnap");
    ASSERT_TRUE(nameDays.setFilter("DAT = '02.28'").isOk());
    ASSERT_TRUE(nameDays.setFiltered(true).isOk());
    m_services.setDefaultAnswer(true); // the name-day table asks before it deletes
    // remove() deletes the current record under the DAT filter until none matches, so 02.28 has no
    // name-day.
    while (!nameDays.isEmpty())
        ASSERT_TRUE(nameDays.remove().isOk());
    ASSERT_TRUE(nameDays.setFiltered(false).isOk());
    m_services.clearRecord();
    addEntry("2027.02.28", "10:00", "február végi");

    open("TForm68", [&](QWidget*) {
        ui::DateEdit* day = calendar().dayField();
        day->setText(QStringLiteral("2027.02.30"));
        // The check runs on editingFinished, which is emitted here directly.
        emit day->editingFinished();
        EXPECT_EQ(boxes(),
                  QStringList{"Hiba történt:|Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!"});
        // 2027.02.30 is no calendar day, so the shown day stays on today.
        EXPECT_EQ(calendar().day(), QDate(2026, 12, 15));
        EXPECT_EQ(day->dateText(), "2027.02.30"); // left as typed for correcting

        m_services.clearRecord();
        day->setText(QStringLiteral("2027.02.28"));
        emit day->editingFinished();
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_EQ(calendar().calendar()->selectedDate(), QDate(2027, 2, 28));
        EXPECT_EQ(gridRows(), 1);
        // With no name-day row for 02.28, both labels fall back to Nem ismert.
        EXPECT_EQ(calendar().nameDay()->text(), "Nem ismert");
        EXPECT_EQ(calendar().meaning()->text(), "Nem ismert");

        // Clicking another day in the calendar shows that day.
        calendar().calendar()->setSelectedDate(QDate(2026, 12, 14));
        EXPECT_EQ(day->dateText(), "2026.12.14");
        EXPECT_EQ(gridRows(), 0);
    });

    // An entry is never written with a day the calendar lacks, whoever hands it over.
    const diary::DiaryEntry impossible{"2027.02.30", "10:00", "", "ügy", ""};
    // DiaryEntry reports the bad date, and the field it belongs to, without any dialog.
    EXPECT_EQ(impossible.problem().text, "Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!");
    EXPECT_EQ(impossible.problem().field, diary::DiaryEntry::Field::Date);
}

TEST_F(CalendarTest, TheEntrysRegistrationIsChosenFromTheCurrentBook)
{
    auto& add = m_dialogs->entryDialog(diary::EntryDialog::Kind::Add);
    whenShown([&](QWidget* dialog) {
        // A registration asked for before any book is chosen is refused, and the number stays
        // empty.
        click(dialog, "BitBtn4");
        EXPECT_EQ(boxes(), QStringList{"Figyelem:|Nincs kiválasztva a használni kívánt iktató könyv !!!"});
        EXPECT_EQ(add.numberField()->text(), "");
        m_services.clearRecord();

        // chooseBook posts one registration marked STORNO and leaves the tag at CIM.
        chooseBook();
        whenShown([&](QWidget* choice) {
            EXPECT_EQ(choice, &m_dialogs->registrationChoice());
            // The current registration is the only one posted.
            m_dialogs->registrationChoice().chooseCurrent();
            m_dialogs->registrationChoice().accept();
        });
        click(dialog, "BitBtn4");
        // A cancelled registration may be chosen, with a warning.
        EXPECT_EQ(boxes(), QStringList{"Figyelem:|Sztornózott iktatást választott !"});
        EXPECT_EQ(add.numberField()->text(), "ADÓ-0000002-0000001-");
        // Choosing leaves the registrations in the order chooseBook set.
        EXPECT_EQ(m_data->table("tbl_Ikt").tag(), "CIM");

        typeTime(add.timeField(), "1400");
        add.textField()->setText(QStringLiteral("Válasz a sztornózott ügyben"));
        click(dialog, "BitBtn1");
        EXPECT_EQ(add.numberField()->text(), ""); // empty for the next entry

        add.numberField()->setText(QStringLiteral("ADÓ-0000002-0000001-"));
        // BitBtn5 clears a number typed by hand.
        click(dialog, "BitBtn5");
        EXPECT_EQ(add.numberField()->text(), "");
    });
    // openOn shows the Add dialog modally for the given day, and the callback queued above runs
    // inside it.
    add.openOn(QStringLiteral("2026.12.15"));
    // Only the 14:00 entry was saved, carrying the chosen number.
    ASSERT_EQ(diary().recordCount(), 1);
    EXPECT_TRUE(diary().first().isOk());
    EXPECT_EQ(diary().text("ISZ"), "ADÓ-0000002-0000001-");
    EXPECT_EQ(diary().text("TIME"), "14:00");
}

} // namespace
