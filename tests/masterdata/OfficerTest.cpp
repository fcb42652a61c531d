/*
 * Tests the partner-officer dialogs against the officer and name-day tables. Each test seeds
 * officers directly or through the add dialog, opens a dialog by its command target with a check
 * that runs while it is modal, then compares the recorded message boxes and the stored records.
 * The cases are trimming and joining names, name-day lookup and the filter it sets on the name-day
 * table, rename with reset, a store refused by a table hook, and the delete dialog on an empty
 * table.
 */
#include "MasterDataFixture.h"

#include "dbf/Table.h"
#include "masterdata/ContactForm.h"
#include "masterdata/ContactViewDialog.h"
#include "masterdata/OfficerAddDialog.h"
#include "masterdata/OfficerModifyDialog.h"
#include "masterdata/OfficerNameDayLine.h"
#include "masterdata/OfficerRenameDialog.h"
#include "ui/LookupCombo.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <string>

namespace {

class OfficerTest : public MasterDataFixture
{
protected:
    // Looks the dialog up by object name among m_parent's descendants and returns null if none
    // matches.
    template <class Dialog> Dialog* dialog(const char* name) const
    {
        return m_parent->findChild<Dialog*>(QLatin1String(name));
    }

    dbf::Table& officers() const { return m_data->table("tbl_T_Partner_Ui"); }
    dbf::Table& nameDays() const { return m_data->table("tbl_Nevnap"); }

    // Writes surname, given name and their space-joined full name, then posts; no name-day is
    // stored.
    void addOfficer(const std::string& surname, const std::string& givenName)
    {
        auto& t = officers();
        ASSERT_TRUE(t.append().isOk());
        ASSERT_TRUE(t.setText("VNEV", surname).isOk());
        ASSERT_TRUE(t.setText("KNEV", givenName).isOk());
        ASSERT_TRUE(t.setText("NEV", surname + " " + givenName).isOk());
        ASSERT_TRUE(t.post().isOk());
    }

    // The number of name-days a given name has in the whole table.
    int64_t nameDayCount(const char* name)
    {
        // Only the on/off flag is restored afterwards; the filter expression stays replaced by
        // this name's.
        auto& n = nameDays();
        const bool was = n.filtered();
        EXPECT_TRUE(n.setFilter(std::string("NEV='") + name + "'").isOk());
        EXPECT_TRUE(n.setFiltered(true).isOk());
        const int64_t count = n.recordCount();
        EXPECT_TRUE(n.setFiltered(was).isOk());
        return count;
    }
};

TEST_F(OfficerTest, AddTrimsTheFullNameAndStoresTheNameDayOrNothingForAnUnknownName)
{
    auto* add = dialog<masterdata::OfficerAddDialog>("TForm22");
    ASSERT_NE(add, nullptr);
    masterdata::ContactForm* form = add->form();
    masterdata::OfficerNameDayLine* line = add->nameDayLine();
    open(QStringLiteral("TForm22"), [&](QWidget*) {
        // The name-day line stays hidden until a given name has been looked up.
        EXPECT_FALSE(line->isVisible());
        form->setText("VNEV", "  Kovács ");
        form->setText("KNEV", " Albin  ");
        // Emitting editingFinished runs the same lookup that leaving the field would.
        emit form->line("KNEV")->editingFinished();
        // Typed with blanks around it, the given name is not a key of the name-day table.
        EXPECT_EQ(line->date(), "Nem ismert");
        form->setText("KNEV", "Albin");
        emit form->line("KNEV")->editingFinished();
        // The name-day line appears once the given name is matched.
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(form->text("NEV"), "Kovács Albin");
        EXPECT_EQ(line->name(), "Albin");
        EXPECT_EQ(line->meaning(), "latin eredetű; jelentése: fehér");
        // A successful store clears the dialog, which hides the line again.
        add->storeButton()->click();
        EXPECT_FALSE(line->isVisible()) << "a stored officer clears the dialog";

        form->setText("VNEV", "Nagy");
        // Blanks around this given name are trimmed in the full name; the name has no name-day, so
        // the record is stored with the name-day left blank.
        form->setText("KNEV", " Xerxész ");
        emit form->line("KNEV")->editingFinished();
        EXPECT_EQ(form->text("NEV"), "Nagy Xerxész");
        EXPECT_EQ(line->date(), "Nem ismert");
        EXPECT_EQ(line->meaning(), "Jelentés nem ismert.");
        add->storeButton()->click();

        // A surname made only of blanks counts as missing; focus is put on the given name first so
        // that the focus check can show the refusal moved it.
        form->setText("VNEV", "   ");
        form->setText("KNEV", "Péter");
        form->line("KNEV")->setFocus();
        add->storeButton()->click();
        EXPECT_EQ(add->focusWidget(), form->line("VNEV")) << "the user is taken to the missing surname";
        EXPECT_EQ(form->text("KNEV"), "Péter") << "a refused officer keeps what was typed";
        // The counter still shows the two records stored before the refusal.
        EXPECT_EQ(add->counter()->text(), "2");
    });
    // The single box comes from the refused blank surname; the two successful stores produced
    // none.
    EXPECT_EQ(boxes(),
              QStringList({"Partner ügyintéző adatok felvétele:|A vezetéknév és a keresztnév megadása "
                           "kötelező !!!"}));

    auto& t = officers();
    ASSERT_EQ(t.recordCount(), 2);
    // The full-name index lets findKey locate each stored officer.
    ASSERT_TRUE(t.setTag("NEV").isOk());
    ASSERT_TRUE(t.findKey("Kovács Albin"));
    // The stored surname keeps its leading blanks and loses the trailing one, while the full name
    // is trimmed on both sides.
    EXPECT_EQ(t.text("VNEV"), "  Kovács");
    // The looked-up name-day is stored as month and day.
    EXPECT_EQ(t.text("NEVN"), "03.01");
    EXPECT_EQ(t.text("PARTNER"), "") << "no partner chosen";
    ASSERT_TRUE(t.findKey("Nagy Xerxész"));
    EXPECT_TRUE(t.isBlank("NEVN"));
}

TEST_F(OfficerTest, AddOffersThePartnerNamesAndStoresTheChoice)
{
    // A partner stored beforehand so the dialog's choice list has an entry to offer at index 0.
    auto& partners = m_data->table("tbl_T_Partner");
    ASSERT_TRUE(partners.append().isOk());
    ASSERT_TRUE(partners.setText("NEV", "Alfa Kft.").isOk());
    ASSERT_TRUE(partners.post().isOk());

    auto* add = dialog<masterdata::OfficerAddDialog>("TForm22");
    open(QStringLiteral("TForm22"), [&](QWidget*) {
        masterdata::ContactForm* form = add->form();
        ASSERT_NE(form->partnerChoice(), nullptr);
        EXPECT_EQ(form->partnerChoice()->findText("Alfa Kft."), 0);
        form->partnerChoice()->setCurrentValue("Alfa Kft.");
        form->setText("VNEV", "Kiss");
        form->setText("KNEV", "Anna");
        add->storeButton()->click();
    });
    ASSERT_TRUE(officers().first().isOk());
    EXPECT_EQ(officers().text("PARTNER"), "Alfa Kft.");
}

// Three officers seeded and read in full-name order, so the modify dialog opens on the first of
// them.
TEST_F(OfficerTest, ModifyLeavesTheNameDaysUnfilteredTheOverviewFilteredToTheLastOfficer)
{
    addOfficer("Kovács", "Albin");
    addOfficer("Nagy", "Péter");
    addOfficer("Zöld", "Xerxész");
    // Counted before any dialog opens, while the name-day table is unfiltered.
    const int64_t albins = nameDayCount("Albin");
    ASSERT_GT(albins, 0);
    auto& t = officers();
    ASSERT_TRUE(t.setTag("NEV").isOk());
    ASSERT_TRUE(t.first().isOk());
    const QString white = "latin eredetű; jelentése: fehér";

    auto* modify = dialog<masterdata::OfficerModifyDialog>("TForm23");
    ASSERT_NE(modify, nullptr);
    open(QStringLiteral("TForm23"), [&](QWidget*) {
        masterdata::OfficerNameDayLine* line = modify->nameDayLine();
        EXPECT_EQ(line->name(), "Albin");
        EXPECT_EQ(line->meaning(), white);
        // The modify dialog has filtered the name-day table to exactly the current officer's given
        // name.
        EXPECT_TRUE(nameDays().filtered());
        EXPECT_EQ(nameDays().recordCount(), albins);
        modify->navigator()->trigger(ui::RecordNavigator::Button::Next);
        EXPECT_EQ(line->name(), "Péter");
        EXPECT_EQ(nameDays().text("NEV"), "Péter");
        // The third officer's given name has no name-day row.
        modify->navigator()->trigger(ui::RecordNavigator::Button::Next);
        EXPECT_TRUE(line->meaning().isEmpty()) << "a name with no name-day shows no meaning";
        modify->findChild<QPushButton*>("BitBtn1")->click();
    });
    // After the modify dialog closes, the filter is both off and empty.
    EXPECT_FALSE(nameDays().filtered());
    EXPECT_TRUE(nameDays().filter().empty());

    auto* overview = dialog<masterdata::ContactViewDialog>("TForm52");
    // The overview counts all three officers and, on First, shows the first officer's meaning.
    open(QStringLiteral("TForm52"), [&](QWidget*) {
        EXPECT_EQ(overview->counter()->text(), "3");
        overview->navigator()->trigger(ui::RecordNavigator::Button::First);
        EXPECT_EQ(overview->nameDayLine()->meaning(), white);
    });
    // Closing the overview leaves the name-day table filtered to the officer last shown, here the
    // first one.
    EXPECT_TRUE(nameDays().filtered());
    EXPECT_EQ(nameDays().recordCount(), albins);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(OfficerTest, RenameStoresTheNewNamesWithTheirNameDayAndResetGoesBack)
{
    addOfficer("Kovács", "Albin");
    auto& t = officers();
    ASSERT_TRUE(t.first().isOk());
    auto* modify = dialog<masterdata::OfficerModifyDialog>("TForm23");
    auto* rename = dialog<masterdata::OfficerRenameDialog>("TForm24");
    open(QStringLiteral("TForm23"), [&](QWidget*) {
        // Queued inside the modify dialog's check and before the click, because the rename dialog
        // also opens modally.
        whenShown([&](QWidget*) {
            EXPECT_EQ(rename->fullNameEdit()->text(), "Kovács Albin");
            EXPECT_EQ(rename->nameDayLine()->name(), "Albin");
            // A blank given name is refused with the warning checked after the dialogs close.
            rename->givenNameEdit()->setText("");
            rename->applyButton()->click();

            // The blanks around the surname are dropped in the full name, but the stored surname
            // keeps its leading one.
            rename->surnameEdit()->setText(" Szabó ");
            rename->givenNameEdit()->setText("Xerxész");
            emit rename->givenNameEdit()->editingFinished();
            EXPECT_EQ(rename->fullNameEdit()->text(), "Szabó Xerxész");
            EXPECT_EQ(rename->nameDayLine()->date(), "Nem ismert");
            rename->applyButton()->click();

            rename->givenNameEdit()->setText("Albin");
            // Reset returns to the names last stored, not to those the dialog opened with.
            rename->resetButton()->click();
            EXPECT_EQ(rename->givenNameEdit()->text(), "Xerxész") << "the stored names are the new start";
        });
        modify->renameButton()->click();
        // Back in the modify dialog, the renamed officer's unknown name-day shows the unknown
        // meaning and the new full name.
        EXPECT_EQ(modify->nameDayLine()->meaning(), "Jelentés nem ismert.");
        EXPECT_EQ(modify->form()->text("NEV"), "Szabó Xerxész");
    });
    EXPECT_EQ(boxes(), QStringList({"Figyelem:|A vezeték és a keresztnév megadása kötelező!!!"}));
    EXPECT_EQ(t.text("NEV"), "Szabó Xerxész");
    EXPECT_EQ(t.text("VNEV"), " Szabó");
    // The new given name has no name-day, so that field is stored blank.
    EXPECT_TRUE(t.isBlank("NEVN"));
}

TEST_F(OfficerTest, AFailedRenameIsNotStoredLaterByTheModifyDialog)
{
    addOfficer("Kovács", "Albin");
    auto& t = officers();
    ASSERT_TRUE(t.first().isOk());
    // The first store is refused, as on a full disk; later ones go through.
    int refusals = 1;
    // refusals starts at 1, so the first BeforePost compares 1 <= 0, returns false and leaves 0.
    // Later calls compare 0 <= 0, -1 <= 0 and so on, and go through.
    const dbf::HookId refuse =
        t.addHook(dbf::TableEvent::BeforePost, [&refusals](dbf::Table&) { return refusals-- <= 0; });
    auto* modify = dialog<masterdata::OfficerModifyDialog>("TForm23");
    auto* rename = dialog<masterdata::OfficerRenameDialog>("TForm24");
    open(QStringLiteral("TForm23"), [&](QWidget* shown) {
        whenShown([&](QWidget*) {
            rename->surnameEdit()->setText("Szabó");
            rename->applyButton()->click();
            // The refused store leaves the table in Browse rather than Edit, so the rename is not
            // left pending.
            EXPECT_EQ(t.state(), dbf::TableState::Browse);
            rename->reject();
        });
        modify->renameButton()->click();
        // "Befejezés" stores a pending change.
        shown->findChild<QPushButton*>(QStringLiteral("BitBtn1"), Qt::FindDirectChildrenOnly)->click();
    });
    t.removeHook(refuse);
    // The only box is the refused rename; the modify dialog's Finish stored nothing and raised
    // nothing.
    EXPECT_EQ(boxes(), QStringList({"Hiba történt:|Hiba: DBIERR_ABORTED !!!"}));
    ASSERT_TRUE(t.first().isOk());
    // Both the full name and the surname are still the ones written by addOfficer.
    EXPECT_EQ(t.text("NEV"), "Kovács Albin");
    EXPECT_EQ(t.text("VNEV"), "Kovács");
}

TEST_F(OfficerTest, DeleteDialogOpensOnAnEmptyTableWithNothingToDelete)
{
    auto* remove = dialog<masterdata::ContactViewDialog>("TForm25");
    open(QStringLiteral("TForm25"), [&](QWidget*) {
        // With no officers, the counter shows zero and Delete is disabled, so nothing can ask or
        // fail.
        EXPECT_EQ(remove->counter()->text(), "0");
        EXPECT_FALSE(remove->navigator()->button(ui::RecordNavigator::Button::Delete)->isEnabled());
    });
    EXPECT_TRUE(boxes().isEmpty());
}

} // namespace
