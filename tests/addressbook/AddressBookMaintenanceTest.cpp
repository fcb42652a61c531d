/*
 * Tests the address-book maintenance dialogs (add, modify, rename and delete) through their
 * command targets while each dialog is modal. Each test drives the dialog's form, buttons and
 * record navigator inside the open() callback. It then checks what reached the entries table and
 * which message boxes the scripted services recorded, and in what order. The helpers fire the
 * editing-finished signal that starts postal-code and settlement completion, and make an entry
 * current by name through the NEV index.
 */
#include "AddressBookFixture.h"

#include "dbf/Table.h"
#include "masterdata/ContactAddDialog.h"
#include "masterdata/ContactForm.h"
#include "masterdata/ContactModifyDialog.h"
#include "masterdata/ContactRenameDialog.h"
#include "masterdata/ContactViewDialog.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Fields = std::vector<std::pair<const char*, std::string>>;

class AddressBookMaintenanceTest : public AddressBookFixture
{
protected:
    // Emits editingFinished directly, as leaving the field would, without moving keyboard focus.
    static void leave(QLineEdit* edit) { emit edit->editingFinished(); }

    // The entry named name made current.
    void goTo(const std::string& name)
    {
        // findKey searches by the current index, so the NEV tag must be set before it.
        ASSERT_TRUE(entries().setTag("NEV").isOk());
        ASSERT_TRUE(entries().findKey(name)) << name;
    }
};

TEST_F(AddressBookMaintenanceTest, AddStoresEveryFieldAndRefusesABlankOrStoredName)
{
    auto* add = dialog<masterdata::ContactAddDialog>("TForm230");
    ASSERT_NE(add, nullptr);
    masterdata::ContactForm* form = add->form();
    // These values are typed into the add form and, after the store, read back field by field from
    // the stored record.
    const std::vector<std::pair<const char*, QString>> typed = {
        {"NEV", "Kovács és Fia Bt."}, {"TIP", "Vevő"},           {"IRSZ", "6720"},
        {"TELEP", "Szeged"},          {"UTCA", "Kárász utca"},   {"HAZSZ", "5/B"},
        {"TEL", "(62) - 555 123"},    {"FAX", "(62) - 555 124"}, {"EMAIL", "iroda@kovacs.hu"},
        {"WWW", "www.kovacs.hu"}};
    open(QStringLiteral("TForm230"), [&](QWidget* shown) {
        EXPECT_EQ(shown->windowTitle(), " Címtár adatok felvétele:");
        auto* type = form->findChild<QComboBox*>(QStringLiteral("TIP"));
        ASSERT_NE(type, nullptr);
        QStringList offered;
        for (int i = 0; i < type->count(); ++i)
            offered << type->itemText(i);
        EXPECT_EQ(offered, QStringList({"Kereskedő", "Szállító", "Vevő", "Alvállalkozó", "Info szolg.-ó",
                                        "Személyes k.", "Egyéb"}));

        // A name made only of blanks counts as no name: this click should raise the required-name
        // box and store nothing.
        form->setText("NEV", "   ");
        add->storeButton()->click();
        for (const auto& [field, value] : typed)
            form->setText(field, value);
        add->storeButton()->click();
        EXPECT_TRUE(form->text("NEV").isEmpty()) << "a stored entry clears the fields";
        EXPECT_TRUE(form->text("WWW").isEmpty());
        // The counter shows one record after the single store that succeeded.
        EXPECT_EQ(add->counter()->text(), "1");

        // A filter hiding the stored entry does not make its name free; the refusal keeps the input.
        ASSERT_TRUE(entries().setFilter("NEV = 'Zéta'").isOk());
        ASSERT_TRUE(entries().setFiltered(true).isOk());
        form->setText("NEV", "Kovács és Fia Bt.");
        form->setText("TEL", "06-1-555");
        // The name is refused as already stored even though the filter hides it; this gives the
        // second recorded box.
        add->storeButton()->click();
        EXPECT_EQ(form->text("TEL"), "06-1-555");

        // Names that only begin like the stored one, or that it begins like, are other names.
        for (const char* other : {"Kovács és Fia", "Kovács és Fia Bt. Szeged"}) {
            form->setText("NEV", other);
            // Both longer and shorter names are stored without a box, which is why the table ends
            // with three entries.
            add->storeButton()->click();
        }
    });
    // Exactly two boxes appear, for the blank name and for the duplicate name; the names that only
    // partly match raise none.
    EXPECT_EQ(boxes(), QStringList({"Címtár adatok felvétele:|Név megadása kötelező !!!",
                                    "Címtár adatok felvétele:|Már szerepel ilyen nevű címtár adat az "
                                    "adatbázisban !!!"}));
    dbf::Table& t = entries();
    // The filter set inside the dialog is still on the table, so it is switched off before all
    // three entries are counted.
    ASSERT_TRUE(t.setFiltered(false).isOk());
    EXPECT_EQ(t.recordCount(), 3);
    goTo("Kovács és Fia Bt.");
    // Every typed value, including the type picked from the combo box, must come back unchanged
    // from the stored record.
    for (const auto& [field, value] : typed)
        EXPECT_EQ(QString::fromStdString(t.text(field)), value) << field;
}

TEST_F(AddressBookMaintenanceTest, PostalCodeAndSettlementAreCompletedFromTheSettlementTable)
{
    auto* add = dialog<masterdata::ContactAddDialog>("TForm230");
    masterdata::ContactForm* form = add->form();
    open(QStringLiteral("TForm230"), [&](QWidget*) {
        // A hit starts an empty telephone or fax with the area code; a typed number stays.
        form->setText("TEL", "555-1234");
        form->setText("IRSZ", "1011");
        // Leaving the postal code looks it up in the settlement table: 1011 finds Budapest, the
        // typed TEL stays, and the empty FAX gets the area code in the form "(1) - ".
        leave(form->line("IRSZ"));
        EXPECT_EQ(form->text("TELEP"), "Budapest");
        EXPECT_EQ(form->text("TEL"), "555-1234");
        EXPECT_EQ(form->text("FAX"), "(1) - ");

        // A postal code the table lacks changes nothing.
        form->setText("TEL", "555-1234");
        form->setText("IRSZ", "0000");
        leave(form->line("IRSZ"));
        EXPECT_EQ(form->text("TELEP"), "Budapest");
        EXPECT_EQ(form->text("TEL"), "555-1234");

        // Another settlement's prefix is no typed number: it follows the settlement.
        form->setText("TELEP", "Dunaújváros");
        leave(form->line("TELEP"));
        EXPECT_EQ(form->text("IRSZ"), "2400");
        EXPECT_EQ(form->text("TEL"), "555-1234");
        // FAX held only the earlier settlement's prefix, so it is replaced with the new one, while
        // TEL's typed number stays.
        EXPECT_EQ(form->text("FAX"), "(25) - ");

        // A settlement with many postcodes keeps a typed one of its own and corrects any other.
        const struct
        {
            const char* typed;
            const char* kept;
        } postcodes[] = {{"9024", "9024"}, {"", "9000"}, {"1011", "9000"}, {"9030", "9030"}};
        for (const auto& c : postcodes) {
            SCOPED_TRACE(c.typed);
            form->setText("IRSZ", c.typed);
            form->setText("TELEP", "Győr");
            // FAX is emptied each round so that "(96) - " shows the prefix is written again every
            // time.
            form->setText("FAX", "");
            leave(form->line("TELEP"));
            EXPECT_EQ(form->text("IRSZ"), c.kept);
            EXPECT_EQ(form->text("TEL"), "555-1234");
            EXPECT_EQ(form->text("FAX"), "(96) - ");
        }
    });

    // In the modify dialog a hit writes postal code and settlement into the entry and leaves the
    // telephone and fax alone.
    addEntry({{"NEV", "Alfa"}, {"TEL", "555-1234"}, {"FAX", "555-4321"}});
    auto* modify = dialog<masterdata::ContactModifyDialog>("TForm231");
    ASSERT_NE(modify, nullptr);
    open(QStringLiteral("TForm231"), [&](QWidget* shown) {
        EXPECT_EQ(shown->windowTitle(), " Címtár adatok módosítása:");
        QLineEdit* postalCode = modify->form()->line("IRSZ");
        QTest::keyClicks(postalCode, "9024");
        leave(postalCode);
        EXPECT_EQ(modify->form()->text("TELEP"), "Győr");
        // Leaving the settlement afterwards must not change the postcode just typed, because 9024
        // belongs to Győr.
        leave(modify->form()->line("TELEP"));
        EXPECT_EQ(modify->form()->text("IRSZ"), "9024");
        postalCode->clear();
        QTest::keyClicks(postalCode, "6720");
        leave(postalCode);
        EXPECT_EQ(modify->form()->text("TELEP"), "Szeged");
        EXPECT_EQ(modify->form()->text("TEL"), "555-1234");
        // Closing through BitBtn1 ends the modal loop; the checks below run after the dialog has
        // gone.
        modify->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    dbf::Table& t = entries();
    // A table back in Browse, together with the values read after refresh, shows that the edit was
    // posted when the dialog closed.
    EXPECT_EQ(t.state(), dbf::TableState::Browse);
    ASSERT_TRUE(t.refresh().isOk());
    EXPECT_EQ(t.text("IRSZ"), "6720");
    EXPECT_EQ(t.text("TELEP"), "Szeged");
    EXPECT_EQ(t.text("TEL"), "555-1234");
    EXPECT_EQ(t.text("FAX"), "555-4321");
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(AddressBookMaintenanceTest, ModifyKeepsTheNameAndRenameRefusesStoredNamesIncludingItsOwn)
{
    for (const char* name : {"Alfa", "Béta", "Gamma"})
        addEntry({{"NEV", name}});
    goTo("Béta");
    // Béta's record number, used to check that the rename dialog stays on it after refused and
    // accepted names alike.
    const dbf::RecNo beta = entries().recNo();
    auto* modify = dialog<masterdata::ContactModifyDialog>("TForm231");
    auto* rename = dialog<masterdata::ContactRenameDialog>("TForm232");
    ASSERT_NE(rename, nullptr);
    open(QStringLiteral("TForm231"), [&](QWidget*) {
        masterdata::ContactForm* form = modify->form();
        EXPECT_TRUE(form->line("NEV")->isReadOnly());
        // The modify counter counts all three entries, not only the current one.
        EXPECT_EQ(modify->counter()->text(), "3");
        QTest::keyClicks(form->line("UTCA"), "Fo ter");
        // Moving on stores the change.
        modify->navigator()->trigger(ui::RecordNavigator::Button::Next);
        // Going back with Prior reloads the form from the table, so the street shown there proves
        // that moving on stored it.
        modify->navigator()->trigger(ui::RecordNavigator::Button::Prior);
        EXPECT_EQ(form->text("UTCA"), "Fo ter");

        ASSERT_EQ(modify->renameButton()->toolTip(), "Név módosítása");
        // The rename dialog opens its own modal loop inside the modify dialog's loop, so its check
        // is queued before the click that opens it.
        whenShown([&](QWidget* shown) {
            EXPECT_EQ(shown, rename);
            EXPECT_EQ(shown->windowTitle(), " Név módosítása:");
            EXPECT_EQ(rename->nameEdit()->text(), "Béta");
            // Applying the unchanged name is refused: the rename counts the entry's own stored
            // name as taken, which gives the first duplicate box.
            rename->applyButton()->click();
            EXPECT_EQ(entries().recNo(), beta);
            rename->nameEdit()->setText("Gamma");
            rename->applyButton()->click();
            EXPECT_EQ(entries().recNo(), beta) << "back on the entry being renamed";
            // A single blank is refused as a missing name, the third box; the name after it is
            // accepted.
            rename->nameEdit()->setText(" ");
            rename->applyButton()->click();
            rename->nameEdit()->setText("Béta és Társa");
            rename->applyButton()->click();
            rename->nameEdit()->clear();
            // Reset brings back the last applied name, not the name the entry had when the dialog
            // opened.
            rename->resetButton()->click();
            EXPECT_EQ(rename->nameEdit()->text(), "Béta és Társa") << "the new name is remembered";
        });
        modify->renameButton()->click();
        EXPECT_EQ(form->text("NEV"), "Béta és Társa");
    });
    const QString taken = "Tárolási hiba:|Már szerepel ilyen nevű adat az adatbázisban !!!";
    // Three boxes in this order: the entry's own name, then Gamma, then the blank name.
    EXPECT_EQ(boxes(), QStringList({taken, taken, "Tárolási hiba:|Név megadása kötelező !!!"}));
    dbf::Table& t = entries();
    ASSERT_TRUE(t.gotoRecord(beta).isOk());
    EXPECT_EQ(t.text("NEV"), "Béta és Társa");
    EXPECT_EQ(t.text("UTCA"), "Fo ter");
    // The rename changes the record in place, so the count stays at three.
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(AddressBookMaintenanceTest, DeleteAsksFirstAndMarksTheEntryOnlyDeleted)
{
    for (const char* name : {"Alfa", "Béta"})
        addEntry({{"NEV", name}});
    goTo("Alfa");
    auto* remove = dialog<masterdata::ContactViewDialog>("TForm234");
    ASSERT_NE(remove, nullptr);
    open(QStringLiteral("TForm234"), [&](QWidget* shown) {
        EXPECT_EQ(shown->windowTitle(), " Címtár adatok törlése:");
        EXPECT_TRUE(remove->form()->line("NEV")->isReadOnly());
        EXPECT_EQ(remove->counter()->text(), "2");
        // Answering no to the confirmation leaves both entries, and the counter stays at 2.
        m_services.queueAnswer(false);
        remove->navigator()->trigger(ui::RecordNavigator::Button::Delete);
        EXPECT_EQ(remove->counter()->text(), "2");
        m_services.queueAnswer(true);
        remove->navigator()->trigger(ui::RecordNavigator::Button::Delete);
        // After yes, the view moves to the remaining entry, Béta.
        EXPECT_EQ(remove->counter()->text(), "1");
        EXPECT_EQ(remove->form()->text("NEV"), "Béta");
    });
    const QString question = "Törlés jóváhagyás:|Biztosan törölhető ?";
    EXPECT_EQ(boxes(), QStringList({question, question}));
    dbf::Table& t = entries();
    EXPECT_EQ(t.recordCount(), 1);
    // recordCount leaves out rows marked deleted, while physicalCount still includes them.
    EXPECT_EQ(t.physicalCount(), 2) << "a deleted entry can still be restored";
}

TEST_F(AddressBookMaintenanceTest, DeleteAllNamesTheCountAndNoLeavesEveryEntryYesLeavesNoneToRestore)
{
    for (const char* name : {"Alfa", "Béta", "Gamma"})
        addEntry({{"NEV", name}});
    dbf::Table& t = entries();
    ASSERT_TRUE(t.setTag("NEV").isOk());
    const QString caption = "Címtár adatbázis adatainak törlése:";
    const QString question =
        caption + "|A címtár adatbázisban 3 rekord van.  Biztosan törli az összes adatot ?";

    // The first run is answered no and keeps all three entries; the question names the count, 3.
    m_services.queueAnswer(false);
    open(QStringLiteral("AddressBookDeleteAll"));
    EXPECT_EQ(boxes(), QStringList{question});
    EXPECT_EQ(t.recordCount(), 3);

    // The recorded boxes are cleared, so the list below holds only the second run's question and
    // its result box.
    m_services.clearRecord();
    m_services.queueAnswer(true);
    open(QStringLiteral("AddressBookDeleteAll"));
    EXPECT_EQ(boxes(), QStringList({question, caption + "|Összes rekord törölve !!!"}));
    // After deleting everything the table is open again in shared mode, with no physical rows left
    // to restore and the NEV index still set.
    EXPECT_TRUE(t.isOpen());
    EXPECT_FALSE(t.isExclusive());
    EXPECT_EQ(t.physicalCount(), 0);
    EXPECT_EQ(t.tag(), "NEV");
    // The emptied book takes new entries at once.
    addEntry({{"NEV", "Delta"}});
    EXPECT_EQ(t.recordCount(), 1);
}

} // namespace
