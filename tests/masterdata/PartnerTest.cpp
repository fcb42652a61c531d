/*
 * Tests the partner dialogs and the delete-all commands for partners and officers. Helpers put
 * partners straight into the table. Each test opens a dialog by its command target with a check
 * that runs while it is modal, then compares the scripted message boxes, the opened URLs and the
 * stored records. Cases cover required and duplicate names, engine refusals and characters a field
 * cannot store, Enter in rename and finder fields, settlement, area-code and country lookups, and
 * modify with a pending change. Rename duplicates, delete-all questions, finder and overview
 * filter handling, overview links and the delete dialog are covered as well.
 */
#include "MasterDataFixture.h"

#include "dbf/Table.h"
#include "masterdata/ContactAddDialog.h"
#include "masterdata/ContactFinderDialog.h"
#include "masterdata/ContactForm.h"
#include "masterdata/ContactModifyDialog.h"
#include "masterdata/ContactRenameDialog.h"
#include "masterdata/ContactViewDialog.h"
#include "masterdata/OfficerAddDialog.h"
#include "masterdata/OfficerRenameDialog.h"
#include "masterdata/ReferenceFinderDialog.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

class PartnerTest : public MasterDataFixture
{
protected:
    template <class Dialog> Dialog* dialog(const char* name) const
    {
        return m_parent->findChild<Dialog*>(QLatin1String(name));
    }

    dbf::Table& partners() const { return m_data->table("tbl_T_Partner"); }

    // The same number goes into both telephone and fax; leaving it out stores both empty.
    void addPartner(const std::string& name, const std::string& telephone = {})
    {
        auto& t = partners();
        ASSERT_TRUE(t.append().isOk());
        ASSERT_TRUE(t.setText("NEV", name).isOk());
        ASSERT_TRUE(t.setText("TEL", telephone).isOk());
        ASSERT_TRUE(t.setText("FAX", telephone).isOk());
        ASSERT_TRUE(t.post().isOk());
    }

    // Emits editingFinished as if the user had left the field, which is what starts the lookups.
    static void leave(QLineEdit* edit) { emit edit->editingFinished(); }
};

TEST_F(PartnerTest, AddRefusesBlankAndStoredNamesAndKeepsWhatWasTyped)
{
    auto* add = dialog<masterdata::ContactAddDialog>("TForm18");
    ASSERT_NE(add, nullptr);
    masterdata::ContactForm* form = add->form();
    open(QStringLiteral("TForm18"), [&](QWidget*) {
        // Focus is put on the type field first so the later focus check shows that the refusal
        // moved it to the name.
        form->setText("PTIP", "Szállító");
        form->line("PTIP")->setFocus();
        // A name made only of blanks counts as missing.
        form->setText("NEV", "   ");
        add->storeButton()->click();
        EXPECT_EQ(add->focusWidget(), form->line("NEV")) << "the user is taken to the missing name";
        form->setText("NEV", "Alfa Kft.");
        form->setText("UTCA", "Fő utca");
        form->setText("LEIR", "első sor\nmásodik sor");
        add->storeButton()->click();
        // After a successful store the fields are cleared and the counter shows the one partner.
        EXPECT_TRUE(form->text("NEV").isEmpty()) << "a stored partner clears the fields";
        EXPECT_EQ(add->counter()->text(), "1");

        // A partner filter hiding the stored one does not make its name free.
        ASSERT_TRUE(partners().setFilter("NEV = 'Zéta'").isOk());
        // The duplicate check has to find the stored name even though the active filter hides it.
        EXPECT_TRUE(partners().setFiltered(true).isOk());
        form->setText("NEV", "Alfa Kft.");
        form->setText("TEL", "06-1-555");
        add->storeButton()->click();
        EXPECT_EQ(form->text("TEL"), "06-1-555") << "a refused partner keeps what was typed";
    });
    // One box each for the blank name and the taken name, in that order.
    EXPECT_EQ(
        boxes(),
        QStringList({"Partner adatok felvétele:|Név megadása kötelező !!!",
                     "Partner adatok felvétele:|Már szerepel ilyen nevű partner az adatállományban !!!"}));
    auto& t = partners();
    // The add dialog left the test's filter on; it is switched off here so the count covers every
    // record.
    EXPECT_TRUE(t.filtered());
    EXPECT_TRUE(t.setFiltered(false).isOk());
    ASSERT_EQ(t.recordCount(), 1);
    ASSERT_TRUE(t.first().isOk());
    EXPECT_EQ(t.text("NEV"), "Alfa Kft.");
    EXPECT_EQ(t.text("PTIP"), "Szállító");
    EXPECT_EQ(t.text("UTCA"), "Fő utca");
    // A multi-line description is stored with its line break.
    EXPECT_EQ(t.text("LEIR"), "első sor\nmásodik sor");
}

TEST_F(PartnerTest, AFailedStoreInTheAddDialogsNamesTheEngineReasonAndKeepsTheInput)
{
    const struct
    {
        const char* form;
        const char* table;
        std::vector<std::pair<const char*, const char*>> fields;
        const char* caption;
    } cases[] = {
        {"TForm18", "tbl_T_Partner", {{"NEV", "Alfa Kft."}}, "Partner adatok felvétele:"},
        {"TForm22",
         "tbl_T_Partner_Ui",
         {{"VNEV", "Kovács"}, {"KNEV", "Albin"}},
         "Partner ügyintéző adatok felvétele:"},
    };
    // The same refusal path is run for both add dialogs, each against its own table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        auto& t = m_data->table(c.table);
        // Refused as a full disk would refuse it.
        const dbf::HookId refuse = t.addHook(dbf::TableEvent::BeforePost, [](dbf::Table&) { return false; });
        // Clears the boxes left by the earlier case, so each comparison sees only its own.
        m_services.clearRecord();
        open(QLatin1String(c.form), [&](QWidget* shown) {
            auto* form = shown->findChild<masterdata::ContactForm*>();
            for (const auto& [field, value] : c.fields)
                form->setText(field, value);
            shown->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
            // After the refused post, the first field still holds what was typed.
            EXPECT_EQ(form->text(c.fields.front().first), c.fields.front().second);
        });
        t.removeHook(refuse);
        // The message is the dialog's caption followed by the engine's reason.
        EXPECT_EQ(boxes(), QStringList{QString(c.caption) + "|Hiba: DBIERR_ABORTED !!!"});
        EXPECT_EQ(t.recordCount(), 0);
    }
}

// The message names the field's label and the offending character, quoted if it is visible and
// given as a code such as U+0009 for a tab.
TEST_F(PartnerTest, TextTheTablesCannotHoldIsRefusedNamingTheFieldAndTheCharacter)
{
    const struct
    {
        const char* form;
        const char* table;
        std::vector<std::pair<const char*, const char*>> fields;
        const char* message;
    } cases[] = {
        {"TForm18",
         "tbl_T_Partner",
         {{"NEV", "Alfa 😀 Kft."}},
         "Partner adatok felvétele:|Név: az érték nem tárolható karaktert tartalmaz („😀”) !!!"},
        {"TForm18",
         "tbl_T_Partner",
         {{"NEV", "Alfa Kft."}, {"TEL", "06-1\t555"}},
         "Partner adatok felvétele:|Telefon: az érték nem tárolható karaktert tartalmaz (U+0009) !!!"},
        {"TForm22",
         "tbl_T_Partner_Ui",
         {{"VNEV", "Kovács"}, {"KNEV", "明"}},
         "Partner ügyintéző adatok felvétele:|Keresztnév: az érték nem tárolható karaktert tartalmaz („明”) "
         "!!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        m_services.clearRecord();
        open(QLatin1String(c.form), [&](QWidget* shown) {
            auto* form = shown->findChild<masterdata::ContactForm*>();
            for (const auto& [field, value] : c.fields)
                form->setText(field, value);
            shown->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
            // The last field set, the one holding the bad character, keeps its text.
            EXPECT_EQ(form->text(c.fields.back().first), c.fields.back().second) << "what was typed stays";
        });
        EXPECT_EQ(boxes(), QStringList{c.message});
        EXPECT_EQ(m_data->table(c.table).recordCount(), 0);
    }
}

TEST_F(PartnerTest, EnterMovesOnInTheRenameAndFinderDialogs)
{
    // A partner and an officer exist so the rename dialogs have a record to show.
    addPartner("Alfa");
    auto& officers = m_data->table("tbl_T_Partner_Ui");
    ASSERT_TRUE(officers.append().isOk());
    ASSERT_TRUE(officers.setText("NEV", "Kovács Albin").isOk());
    ASSERT_TRUE(officers.post().isOk());
    const struct
    {
        const char* form;
        const char* field;
    } cases[] = {
        {"TForm20", "Edit1"}, {"TForm24", "VNEV"},   {"TForm24", "KNEV"},  {"TForm48", "Edit1"},
        {"TForm51", "Edit1"}, {"TForm240", "Edit1"}, {"TForm46", "Edit1"}, {"TForm47", "Edit1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.field);
        auto* dialog = m_parent->findChild<QDialog*>(QLatin1String(c.form));
        ASSERT_NE(dialog, nullptr);
        // Shown without a modal loop, so the check can run straight after show().
        dialog->show();
        // The window must be active, or setFocus would not give the field focus.
        QApplication::setActiveWindow(dialog);
        auto* field = dialog->findChild<QLineEdit*>(QLatin1String(c.field));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Return);
        // Enter must take focus off the field; the dialog staying visible shows that no button was
        // pressed.
        EXPECT_FALSE(field->hasFocus());
        EXPECT_TRUE(dialog->isVisible()) << "Enter pressed no button";
        // Hidden so the next case starts with only its own dialog shown.
        dialog->hide();
    }
}

TEST_F(PartnerTest, AddLooksUpSettlementAreaCodeAndCountry)
{
    auto* add = dialog<masterdata::ContactAddDialog>("TForm18");
    masterdata::ContactForm* form = add->form();
    open(QStringLiteral("TForm18"), [&](QWidget*) {
        // The area code starts an empty telephone or fax; a typed number stays.
        form->setText("TEL", "555-1234");
        form->setText("IRSZ", "1011");
        leave(form->line("IRSZ"));
        EXPECT_EQ(form->text("TELEP"), "Budapest");
        EXPECT_EQ(form->text("TEL"), "555-1234");
        // The fax was empty, so it was started with the area code of postal code 1011.
        EXPECT_EQ(form->text("FAX"), "(1) - ");

        // A postal code the table lacks changes nothing.
        form->setText("TEL", "555-1234");
        form->setText("IRSZ", "0000");
        leave(form->line("IRSZ"));
        EXPECT_EQ(form->text("TELEP"), "Budapest");
        EXPECT_EQ(form->text("TEL"), "555-1234");

        form->setText("TELEP", "Budapest");
        leave(form->line("TELEP"));
        // A settlement fills in a postal code; only its first digit is checked.
        EXPECT_EQ(form->text("IRSZ").left(1), "1");

        // A postcode typed for Győr stays Győr's own.
        form->setText("IRSZ", "9024");
        form->setText("TELEP", "Győr");
        leave(form->line("TELEP"));
        EXPECT_EQ(form->text("IRSZ"), "9024");
        EXPECT_EQ(form->text("TEL"), "555-1234");

        form->setText("OMEGN", "Ausztria");
        leave(form->line("OMEGN"));
        // A country name fills in both its numeric code and its three-letter mark.
        EXPECT_EQ(form->text("OKOD"), "040");
        EXPECT_EQ(form->text("OJEL"), "AUT");
    });
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(PartnerTest, ModifyLookupKeepsTelephoneAndFinishStoresThePendingChange)
{
    addPartner("Alfa Kft.", "555-1234");
    auto* modify = dialog<masterdata::ContactModifyDialog>("TForm19");
    ASSERT_NE(modify, nullptr);
    // The name cannot be changed here, and typing a postal code starts an edit on the partner
    // record.
    open(QStringLiteral("TForm19"), [&](QWidget*) {
        masterdata::ContactForm* form = modify->form();
        EXPECT_TRUE(form->line("NEV")->isReadOnly());
        QLineEdit* postalCode = form->line("IRSZ");
        QTest::keyClicks(postalCode, "1011");
        leave(postalCode);
        EXPECT_EQ(partners().state(), dbf::TableState::Edit);
        EXPECT_EQ(form->text("TELEP"), "Budapest");
        EXPECT_EQ(form->text("TEL"), "555-1234");
        // Finish closes the dialog and must post the pending edit.
        modify->findChild<QPushButton*>("BitBtn1")->click();
        EXPECT_FALSE(modify->isVisible());
    });
    auto& t = partners();
    EXPECT_EQ(t.state(), dbf::TableState::Browse);
    // Re-read from the table, so the values checked are the stored ones.
    ASSERT_TRUE(t.refresh().isOk());
    EXPECT_EQ(t.text("IRSZ"), "1011");
    EXPECT_EQ(t.text("TELEP"), "Budapest");
    EXPECT_EQ(t.text("TEL"), "555-1234");
    // The lookup left both the telephone and the fax stored by addPartner.
    EXPECT_EQ(t.text("FAX"), "555-1234");
}

TEST_F(PartnerTest, RenameRefusesStoredNamesIncludingItsOwnAndStaysOnThePartner)
{
    for (const char* name : {"Alfa", "Béta", "Gamma"})
        addPartner(name);
    auto& t = partners();
    ASSERT_TRUE(t.setTag("NEV").isOk());
    ASSERT_TRUE(t.findKey("Béta"));
    // Record number kept so the checks can show each refused rename leaves the cursor on this
    // partner.
    const dbf::RecNo beta = t.recNo();

    auto* rename = dialog<masterdata::ContactRenameDialog>("TForm20");
    open(QStringLiteral("TForm20"), [&](QWidget*) {
        EXPECT_EQ(rename->nameEdit()->text(), "Béta");
        // Applying the partner's own unchanged name is refused as taken, the first of the two
        // taken boxes.
        rename->applyButton()->click();
        EXPECT_EQ(t.recNo(), beta);
        rename->nameEdit()->setText("Gamma");
        rename->applyButton()->click();
        EXPECT_EQ(t.recNo(), beta);
        rename->nameEdit()->setText("  ");
        rename->applyButton()->click();

        rename->nameEdit()->setText("Béta és Társa Kereskedelmi Korlátolt Kft");
        rename->applyButton()->click();
        rename->nameEdit()->clear();
        // Reset goes back to the name just stored, not the one the dialog opened with.
        rename->resetButton()->click();
        EXPECT_EQ(rename->nameEdit()->text(), "Béta és Társa Kereskedelmi Korlátolt Kft");
    });
    const QString taken = "Tárolási hiba:|Már szerepel ilyen nevű partneradat az adattáblában !!!";
    // Three boxes in order: own name, another partner's name, then the blank name.
    EXPECT_EQ(boxes(), QStringList({taken, taken, "Tárolási hiba:|Név megadása kötelező !!!"}));
    ASSERT_TRUE(t.gotoRecord(beta).isOk());
    EXPECT_EQ(t.text("NEV"), "Béta és Társa Kereskedelmi Korlátolt Kft") << "40 characters fit";
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(PartnerTest, DeleteAllNamesTheCountAndRemovesEveryRecordForGood)
{
    struct Case
    {
        const char* target;
        const char* table;
        const char* question;
        const char* caption;
    };
    const std::vector<Case> cases = {
        {"PartnerDeleteAll", "tbl_T_Partner",
         "A partner adatbázisban 5 rekord van.  Biztosan törli az összes adatot ?",
         "Partner adattábla adatainak törlése:"},
        {"OfficerDeleteAll", "tbl_T_Partner_Ui",
         "A partner ügyintéző adatbázisban 5 rekord van.  Biztosan törli az összes adatot ?",
         "Partner ügyintéző adattábla adatainak törlése:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto& t = m_data->table(c.table);
        // Six records go in and the last is removed, so five remain visible while the file still
        // holds six.
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(t.append().isOk());
            ASSERT_TRUE(t.setText("NEV", "N" + std::to_string(i)).isOk());
            ASSERT_TRUE(t.post().isOk());
        }
        // Answers the confirmation the removal asks; clearRecord then drops that box.
        m_services.queueAnswer(true);
        ASSERT_TRUE(t.last().isOk());
        ASSERT_TRUE(t.remove().isOk()); // a record already marked deleted goes as well
        m_services.clearRecord();

        // The first open is answered no, so nothing may go.
        m_services.queueAnswer(false);
        open(c.target);
        EXPECT_EQ(t.recordCount(), 5);
        m_services.queueAnswer(true);
        open(c.target);
        // The question comes twice, once per open, and the result box follows only the yes.
        EXPECT_EQ(boxes(),
                  QStringList({QString(c.caption) + "|" + c.question, QString(c.caption) + "|" + c.question,
                               QString(c.caption) + "|Összes rekord törölve !!!"}));
        EXPECT_TRUE(t.isOpen());
        EXPECT_EQ(t.recordCount(), 0);
        // A physical count of zero shows the record that was already removed was purged as well.
        EXPECT_EQ(t.physicalCount(), 0);
        // The table stays open and keeps its full-name index after being emptied.
        EXPECT_EQ(t.tag(), "NEV");
        m_services.clearRecord();
    }
}

TEST_F(PartnerTest, DeleteAllUnderAFilterAsksWithEveryRecordItWouldRemove)
{
    const std::pair<const char*, const char*> cases[] = {
        {"PartnerDeleteAll", "tbl_T_Partner"},
        {"OfficerDeleteAll", "tbl_T_Partner_Ui"},
    };
    for (const auto& [target, tableName] : cases) {
        SCOPED_TRACE(target);
        auto& t = m_data->table(tableName);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(t.append().isOk());
            ASSERT_TRUE(t.setText("NEV", "N" + std::to_string(i)).isOk());
            ASSERT_TRUE(t.post().isOk());
        }
        // The filter leaves one record visible out of five.
        ASSERT_TRUE(t.setFilter("NEV = 'N1'").isOk());
        EXPECT_TRUE(t.setFiltered(true).isOk());
        m_services.clearRecord();
        m_services.queueAnswer(false);
        open(target);
        ASSERT_EQ(m_services.boxes().size(), 1);
        const QString question = m_services.boxes().first().text;
        // The question counts all five records, not the one the filter shows.
        EXPECT_TRUE(question.contains(" 5 rekord van.  Biztosan törli az összes adatot ?"))
            << question.toStdString();
        EXPECT_TRUE(
            question.endsWith("\nA szűrés be van kapcsolva, de a szűrésen kívüli rekordok is törlődnek !"))
            << question.toStdString();
        // Answered no, so all five records are still in the file.
        EXPECT_EQ(t.physicalCount(), 5);
        // Switched off so the table is left unfiltered for anything that follows.
        EXPECT_TRUE(t.setFiltered(false).isOk());
    }
}

TEST_F(PartnerTest, FinderSwitchesTheFilterOffAndTheOverviewThenCountsEveryPartner)
{
    for (const char* name : {"Alfa", "Béta", "Gamma"})
        addPartner(name);
    auto& t = partners();
    // The filter shows only one of the three partners.
    ASSERT_TRUE(t.setFilter("NEV = 'Alfa'").isOk());
    EXPECT_TRUE(t.setFiltered(true).isOk());

    auto* finder = dialog<masterdata::ContactFinderDialog>("TForm48");
    auto* overview = dialog<masterdata::ContactViewDialog>("TForm49");
    QString counted;
    open(QStringLiteral("TForm48"), [&](QWidget*) {
        // Typing "G" moves to a partner the filter hides, which works only because the finder has
        // turned the filter off.
        QTest::keyClicks(finder->searchEdit(), "G");
        EXPECT_EQ(t.text("NEV"), "Gamma");
        // Queued before the click, because the overview opens modally from the finder.
        whenShown([&](QWidget*) { counted = overview->counter()->text(); });
        finder->viewButton()->click();
    });
    EXPECT_EQ(counted, "3");
    EXPECT_FALSE(t.filtered());
    // The expression is kept while switched off.
    EXPECT_EQ(t.filter(), "NEV = 'Alfa'") << "the filter dialog can switch it on again";
}

TEST_F(PartnerTest, OverviewOpensMailAndWebAddressesAndPrintingWaitsInactive)
{
    addPartner("Alfa");
    auto& t = partners();
    auto* overview = dialog<masterdata::ContactViewDialog>("TForm49");
    open(QStringLiteral("TForm49"), [&](QWidget*) {
        // Print and filter stay disabled in this overview.
        EXPECT_FALSE(overview->printButton()->isEnabled());
        EXPECT_FALSE(overview->filterButton()->isEnabled());
        // Both addresses are empty on this open: the web link gives a warning and opens nothing,
        // while the mail link opens a bare "mailto:".
        QTest::mouseClick(overview->form()->line("INTERNET"), Qt::LeftButton);
        QTest::mouseClick(overview->form()->line("EMAIL"), Qt::LeftButton);
    });
    ASSERT_TRUE(t.edit().isOk());
    // The blanks around the stored addresses must be trimmed before the URLs are built.
    ASSERT_TRUE(t.setText("EMAIL", " info@alfa.hu").isOk());
    ASSERT_TRUE(t.setText("INTERNET", "www.alfa.hu ").isOk());
    ASSERT_TRUE(t.post().isOk());
    open(QStringLiteral("TForm49"), [&](QWidget*) {
        QTest::mouseClick(overview->form()->line("INTERNET"), Qt::LeftButton);
        QTest::mouseClick(overview->form()->line("EMAIL"), Qt::LeftButton);
    });
    // One warning, from the empty web address on the first open; the empty mail address opens a
    // URL instead.
    EXPECT_EQ(boxes(), QStringList({"Figyelem:|Nincs megadva az Internet cím !"}));
    // Three URLs in order: the bare mail link, then the web and mail links from the second open.
    ASSERT_EQ(m_services.openedUrls().size(), 3);
    EXPECT_EQ(m_services.openedUrls()[0].toString(), "mailto:");
    EXPECT_EQ(m_services.openedUrls()[1].host(), "www.alfa.hu");
    EXPECT_EQ(m_services.openedUrls()[2].toString(), "mailto:info@alfa.hu");
}

TEST_F(PartnerTest, DeleteDialogAsksThroughTheTableRuleAndRecounts)
{
    for (const char* name : {"Alfa", "Béta"})
        addPartner(name);
    auto* remove = dialog<masterdata::ContactViewDialog>("TForm21");
    open(QStringLiteral("TForm21"), [&](QWidget*) {
        EXPECT_EQ(remove->counter()->text(), "2");
        // The question is answered no, so the counter stays at two.
        m_services.queueAnswer(false);
        remove->navigator()->trigger(ui::RecordNavigator::Button::Delete);
        EXPECT_EQ(remove->counter()->text(), "2");
        m_services.queueAnswer(true);
        // Answered yes, the record goes and the counter is refreshed to one.
        remove->navigator()->trigger(ui::RecordNavigator::Button::Delete);
        EXPECT_EQ(remove->counter()->text(), "1");
    });
    const QString question = "Törlés jóváhagyás:|Biztosan törölhető ?";
    // Each Delete asks once, whatever the answer.
    EXPECT_EQ(boxes(), QStringList({question, question}));
    EXPECT_EQ(partners().recordCount(), 1);
}

} // namespace
