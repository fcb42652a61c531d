/*
 * Tests the modification dialog over the registration table. The fixture adds three registrations:
 * number 1 is active, with an arrival date and one item line, while 2 carries STORNO and 3 carries
 * SVE. It then shows the dialog on the first record. Tests type into the panel's line edits key by
 * key, click navigator and dialog buttons, and check four areas: read-only state, date checks on
 * modify, discard, and refusals while any of the registration or its three detail tables is being
 * edited. TearDown cancels pending edits on all four tables before destroying the parent widget.
 */
#include "../TypeKeys.h"
#include "RetrievalFixture.h"

#include "registration/DetailPages.h"
#include "registration/RegistrationPanel.h"
#include "retrieval/ModificationDialog.h"
#include "retrieval/RetrievalDialogs.h"
#include "retrieval/StoredRegistrationView.h"
#include "ui/LookupCombo.h"
#include "ui/RecordNavigator.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using Kind = registration::DetailPages::Kind;
using B = ui::RecordNavigator::Button;

class ModificationTest : public RetrievalFixture
{
protected:
    void SetUp() override
    {
        RetrievalFixture::SetUp();
        // Registration 2 is marked STORNO and 3 is marked SVE; the read-only test expects both to
        // be locked. Only 1 stays editable.
        addRegistration(1, {{"CIM", "első"}, {"ERKDAT", "2009.01.05"}});
        addRegistration(2, {{"CIM", "második"}, {"STORNO", "T"}});
        addRegistration(3, {{"CIM", "harmadik"}, {"SVE", "T"}});
        // Gives registration 1 a single item line, so the line counts below start at 1.
        addDetail("tbl_Ikt_Tet", number(1), {{"A", "tétel"}});
        m_parent = std::make_unique<QWidget>();
        m_dialogs = &retrieval::registerCommands(
            *m_data, [](const QString&, std::function<void()>) {}, m_parent.get());
        // Positions the table on registration 1 before the dialog is shown.
        ASSERT_TRUE(table("tbl_Ikt").first().isOk());
        dialog().show();
    }
    void TearDown() override
    {
        // Cancel is expected to succeed whether or not a test left an edit pending.
        EXPECT_TRUE(table("tbl_Ikt").cancel().isOk());
        for (const char* detail : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"})
            EXPECT_TRUE(table(detail).cancel().isOk());
        m_parent.reset();
        RetrievalFixture::TearDown();
    }
    retrieval::ModificationDialog& dialog() { return m_dialogs->modification(); }
    registration::RegistrationPanel& panel() { return dialog().view().panel(); }
    // The cast assumes the panel's editor for this field is a QLineEdit.
    QLineEdit* line(const char* field) { return static_cast<QLineEdit*>(panel().editor(field)); }
    // Types as the user does, so the change reaches the record.
    void retype(const char* field, const QString& text)
    {
        QLineEdit* edit = line(field);
        // Selecting all makes the typed characters replace the old text. For empty text, Delete
        // removes the selection instead.
        edit->selectAll();
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
        // One event per character: QTest::keyClicks cannot send accented letters.
        for (const QChar ch : text) {
            // Key code 0 with the character as text, so the edit inserts the text itself.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(edit, &press);
        }
    }
    QString shownNumber() { return line("ISZ")->text(); }
    // Clicks the navigator's real button, so the move goes through the dialog's own checks and can
    // be refused.
    void move(B which) { QTest::mouseClick(dialog().view().navigator()->button(which), Qt::LeftButton); }

    std::unique_ptr<QWidget> m_parent;
    retrieval::RetrievalDialogs* m_dialogs = nullptr;
};

TEST_F(ModificationTest, MarkedRegistrationsAreReadOnlyAndActiveOnesEditable)
{
    // Checks that six kinds of editor agree and returns that shared state. A mismatch fails here
    // instead of hiding behind one widget.
    const auto editable = [this] {
        const bool title = !line("CIM")->isReadOnly();
        const bool arrival = !line("ERKDAT")->isReadOnly();
        const bool list = !static_cast<ui::LookupCombo*>(panel().editor("TIP"))->isReadOnly();
        const bool memo = !static_cast<QPlainTextEdit*>(panel().editor("LEIR"))->isReadOnly();
        const bool files = dialog().view().details().chooseButton(Kind::LinkedFiles)->isEnabled() &&
                           dialog().view().details().chooseButton(Kind::StoredFiles)->isEnabled();
        const bool navigators = dialog().view().details().navigator(Kind::ItemLines)->isEnabled();
        EXPECT_EQ(title, arrival);
        EXPECT_EQ(title, list);
        EXPECT_EQ(title, memo);
        EXPECT_EQ(title, files);
        EXPECT_EQ(title, navigators);
        return title;
    };
    EXPECT_TRUE(editable());
    // Never changed after entry, whatever the registration's state.
    EXPECT_TRUE(line("ISZ")->isReadOnly());
    EXPECT_TRUE(line("ELOIR")->isReadOnly());
    EXPECT_TRUE(line("HIDO")->isReadOnly());
    EXPECT_EQ(dialog().view().details().chooseButton(Kind::LinkedFiles)->objectName(), "BitBtn4");
    // The walk goes 1 editable, 2 locked, 3 locked, back to 1 editable, then 2 locked.
    move(B::Next);
    EXPECT_EQ(shownNumber(), number(2));
    EXPECT_FALSE(editable());
    move(B::Next);
    EXPECT_FALSE(editable());
    move(B::First);
    EXPECT_TRUE(editable());
    move(B::Next);
    EXPECT_FALSE(editable());

    // Reopening keeps the current record, registration 2, rather than going back to the first, and
    // it is locked again.
    dialog().hide();
    dialog().show(); // opened on a cancelled registration
    EXPECT_EQ(shownNumber(), number(2));
    EXPECT_FALSE(editable());
}

// Modify stays off until something is typed, and emptying the title is enough to enable it. Each
// bad date is refused with its own message while the table stays in Edit. Emptying that date then
// lets it pass.
TEST_F(ModificationTest, ModifyChecksTheDatesAndStoresWhatWasTyped)
{
    EXPECT_FALSE(dialog().modifyButton()->isEnabled());
    retype("CIM", "");
    EXPECT_TRUE(dialog().modifyButton()->isEnabled());
    EXPECT_TRUE(dialog().discardButton()->isEnabled());

    const struct
    {
        const char* field;
        const char* text;
        QString refusal;
    } cases[] = {
        {"ERKDAT", "2009.13.01", "Figylem: Hibás az érkezés dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!"},
        {"IRLEAD", "2009.02.30", "Figylem: Hibás az irattárba adás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!"},
        {"TOVDAT", "tegnap", "Figylem: Hibás a továbbítás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!"},
    };
    for (const auto& c : cases) {
        retype(c.field, c.text);
        m_services.clearRecord();
        EXPECT_FALSE(dialog().modify());
        EXPECT_EQ(boxes(), QStringList{c.refusal});
        EXPECT_EQ(table("tbl_Ikt").state(), dbf::TableState::Edit);
        EXPECT_TRUE(dialog().modifyButton()->isEnabled());
        retype(c.field, ""); // an emptied date is accepted
    }
    // After one valid date, the whole edit is stored. The title stays empty and IRLEAD stays empty
    // because it was emptied.
    retype("ERKDAT", "2009.02.01");
    m_services.clearRecord();
    EXPECT_TRUE(dialog().modify());
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_FALSE(dialog().modifyButton()->isEnabled());
    // Rereads the stored record so the checks below see what was written, not the edit buffer.
    ASSERT_TRUE(table("tbl_Ikt").refresh().isOk());
    EXPECT_EQ(table("tbl_Ikt").text("CIM"), ""); // the title may be emptied here
    EXPECT_EQ(table("tbl_Ikt").text("ERKDAT"), "2009.02.01");
    EXPECT_EQ(table("tbl_Ikt").text("IRLEAD"), "");
}

// Discard cancels the edit, shows the stored title again and turns itself off.
TEST_F(ModificationTest, DiscardDropsTheEditsAndShowsTheStoredRegistration)
{
    retype("CIM", "átírt");
    dialog().discardButton()->click();
    EXPECT_EQ(table("tbl_Ikt").state(), dbf::TableState::Browse);
    EXPECT_EQ(line("CIM")->text(), "első");
    EXPECT_FALSE(dialog().discardButton()->isEnabled());
    EXPECT_EQ(table("tbl_Ikt").text("CIM"), "első");
}

// For each kind of pending edit, Finish and Filter get one refusal and close and move get another.
// The dialog stays open and the record stays on registration 1. After everything is cancelled,
// move and Finish go through without a message.
TEST_F(ModificationTest, NothingIsLeftWhileSomethingIsBeingEdited)
{
    const struct
    {
        const char* name;
        std::function<void()> start;
        QString finishOrFilter;
        QString closeOrMove;
    } cases[] = {
        {"registration", [this] { retype("CIM", "x"); },
         "Figylem: Az iktatás adatok szerkesztés alatt állnak, fejezze be a szerkesztést (módosít vagy "
         "elvet) !!!",
         "Figyelem: Az iktatás adatok módosítás alatt állnak, előbb zárja le ezt (módosít vagy elvet "
         "nyomógombok) !!!"},
        {"item line", [this] { ASSERT_TRUE(table("tbl_Ikt_Tet").edit().isOk()); },
         "Figylem: Az egyéb iktatási tételek szerkesztés alatt állnak, fejezze be a szerkesztést "
         "(adatnavigátoron tárolás vagy elvetés) !!!",
         "Figyelem: Az egyéb iktatási tétel adatok módosítás alatt állnak, előbb zárja le ezt "
         "(adatnavigátoron tárolás vagy elvetés) !!!"},
        {"new item line",
         [this] { dialog().view().details().navigator(Kind::ItemLines)->trigger(B::Insert); },
         "Figylem: Az egyéb iktatási tételek szerkesztés alatt állnak, fejezze be a szerkesztést "
         "(adatnavigátoron tárolás vagy elvetés) !!!",
         "Figyelem: Az egyéb iktatási tétel adatok módosítás alatt állnak, előbb zárja le ezt "
         "(adatnavigátoron tárolás vagy elvetés) !!!"},
        {"linked file", [this] { ASSERT_TRUE(table("tbl_Ikt_All").insert().isOk()); },
         "Figylem: Az iktatáshoz társított fájl adatok szerkesztés alatt állnak, fejezze be a szerkesztést "
         "!!!",
         "Figyelem: Az iktatáshoz társított fájl adatok módosítás alatt állnak !!!"},
        {"stored file", [this] { ASSERT_TRUE(table("tbl_Ikt_Ball").insert().isOk()); },
         "Figylem: A belső adatállományban tárolandó fájlok adatai szerkesztés alatt állnak, fejezze be a "
         "szerkesztést !!!",
         "Figyelem: A belső adatállományban tárolandó fájl adatok módosítás alatt állnak !!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts exactly one of the four tables into edit or insert.
        c.start();
        const struct
        {
            const char* attempt;
            std::function<void()> run;
            QString refusal;
        } attempts[] = {
            {"Befejezés", [this] { dialog().finishButton()->click(); }, c.finishOrFilter},
            {"Szűrés", [this] { dialog().view().filterButton()->click(); }, c.finishOrFilter},
            {"close", [this] { dialog().close(); }, c.closeOrMove},
            {"move", [this] { move(B::Next); }, c.closeOrMove},
        };
        for (const auto& a : attempts) {
            SCOPED_TRACE(a.attempt);
            // Cleared per attempt so each refusal is compared alone.
            m_services.clearRecord();
            a.run();
            EXPECT_EQ(boxes(), QStringList{a.refusal});
            EXPECT_TRUE(dialog().isVisible());
            EXPECT_EQ(QString::fromStdString(table("tbl_Ikt").text("ISZ")), number(1));
        }
        // All four are cancelled before the next case, so each case starts with only its own
        // pending edit.
        for (const char* name : {"tbl_Ikt", "tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"})
            EXPECT_TRUE(table(name).cancel().isOk());
    }
    m_services.clearRecord();
    move(B::Next);
    EXPECT_EQ(shownNumber(), number(2));
    dialog().finishButton()->click();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(ModificationTest, ItemLinesAreEditedAndFilesAddedForTheShownRegistration)
{
    auto& details = dialog().view().details();
    // A line inserted and posted through the navigator is stored under the shown registration,
    // making two lines for number 1.
    details.navigator(Kind::ItemLines)->trigger(B::Insert);
    ASSERT_TRUE(table("tbl_Ikt_Tet").setText("A", "új tétel").isOk());
    details.navigator(Kind::ItemLines)->trigger(B::Post);
    EXPECT_EQ(table("tbl_Ikt_Tet").recordCount(), 2);
    EXPECT_EQ(table("tbl_Ikt_Tet").text("ISZ"), number(1).toStdString());

    const QString path = m_dir.filePath("melléklet.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("szöveg");
    }
    // Answers the file chooser with this path, so the click adds one linked-file row for
    // registration 1.
    m_services.queueFileNames({path});
    details.chooseButton(Kind::LinkedFiles)->click();
    EXPECT_EQ(table("tbl_Ikt_All").recordCount(), 1);
    EXPECT_EQ(table("tbl_Ikt_All").text("ISZ"), number(1).toStdString());

    // Deleting a row asks first while this dialog is showing.
    m_services.clearRecord();
    // Answers no to the deletion question, so the box appears but the row stays.
    m_services.queueAnswer(false);
    details.navigator(Kind::LinkedFiles)->trigger(B::Delete);
    EXPECT_EQ(boxes(), QStringList{"Törlés jóváhagyás: Biztosan törölhető ?"});
    EXPECT_EQ(table("tbl_Ikt_All").recordCount(), 1);
}

// "Módosít" stores the registration alone: an item line being added, an existing line being
// changed and a value still open in a line's cell each refuse it with the item lines' message, and
// nothing of the line or the registration is stored until the line is finished by its navigator.
TEST_F(ModificationTest, ModifyLeavesAPendingItemLineToItsNavigator)
{
    auto& details = dialog().view().details();
    dbf::Table& lines = table("tbl_Ikt_Tet");
    QTableView* grid = details.grid(Kind::ItemLines);
    // The key helpers below are given no widget, so the item lines page is made current and the
    // window active, and the test waits for that, before any key is typed.
    dialog().view().pages()->setCurrentWidget(details.page(Kind::ItemLines));
    dialog().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    const struct
    {
        const char* name;
        std::function<void()> start;
    } cases[] = {
        {"new line",
         [&] {
             QTest::mouseClick(details.navigator(Kind::ItemLines)->button(B::Insert), Qt::LeftButton);
             typeKeys(QStringLiteral("félig"));
             pressKey(Qt::Key_Tab);
         }},
        {"changed line",
         [&] {
             ASSERT_TRUE(lines.edit().isOk());
             ASSERT_TRUE(lines.setText("B", "más").isOk());
         }},
        {"open cell",
         [&] {
             // Opens column 1 of the first line for editing. The typed text stays in the open
             // editor and is not committed.
             grid->setCurrentIndex(grid->model()->index(0, 1));
             grid->edit(grid->currentIndex());
             typeKeys(QStringLiteral("őű"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Retyped each round because the cancels at the end drop the previous title.
        retype("CIM", "új cím");
        c.start();
        m_services.clearRecord();
        dialog().modifyButton()->click();
        EXPECT_EQ(boxes(),
                  QStringList{"Figylem: Az egyéb iktatási tételek szerkesztés alatt állnak, fejezze be a "
                              "szerkesztést (adatnavigátoron tárolás vagy elvetés) !!!"});
        EXPECT_EQ(table("tbl_Ikt").state(), dbf::TableState::Edit);
        // The line is cancelled before the registration. Afterwards nothing is stored: one line,
        // an empty B and the original title.
        ASSERT_TRUE(lines.cancel().isOk());
        ASSERT_TRUE(table("tbl_Ikt").cancel().isOk());
        EXPECT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(lines.text("B"), "");
        EXPECT_EQ(table("tbl_Ikt").text("CIM"), "első");
    }

    // A new line stored through its navigator with its cell still open keeps what was typed, under
    // the registration shown; then "Módosít" goes through.
    retype("CIM", "új cím");
    // Posting through the navigator with the cell still open keeps "őű" on a new line under
    // registration 1. Modify then succeeds.
    QTest::mouseClick(details.navigator(Kind::ItemLines)->button(B::Insert), Qt::LeftButton);
    typeKeys(QStringLiteral("őű"));
    m_services.clearRecord();
    QTest::mouseClick(details.navigator(Kind::ItemLines)->button(B::Post), Qt::LeftButton);
    EXPECT_EQ(lines.state(), dbf::TableState::Browse);
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.text("A"), "őű");
    EXPECT_EQ(lines.text("ISZ"), number(1).toStdString());
    EXPECT_TRUE(dialog().modify());
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_EQ(table("tbl_Ikt").text("CIM"), "új cím");
}

// A filter that leaves no registration leaves nothing to change or add to: the panel, the item
// lines' navigator and both file buttons stay off, and the engine refuses a detail row that would
// belong to no registration.
TEST_F(ModificationTest, AFilterThatLeavesNoRegistrationLeavesNothingToAddTo)
{
    auto& details = dialog().view().details();
    dbf::Table& ikt = table("tbl_Ikt");
    // A filter that no registration matches leaves the table empty, with no current record.
    ASSERT_TRUE(ikt.setFilter("CIM = 'nincs ilyen'").isOk());
    ASSERT_TRUE(ikt.setFiltered(true).isOk());
    ASSERT_TRUE(ikt.isEmpty());
    EXPECT_TRUE(line("CIM")->isReadOnly());
    EXPECT_FALSE(details.navigator(Kind::ItemLines)->isEnabled());
    EXPECT_FALSE(details.chooseButton(Kind::LinkedFiles)->isEnabled());
    EXPECT_FALSE(details.chooseButton(Kind::StoredFiles)->isEnabled());
    const int64_t before = table("tbl_Ikt_Tet").physicalCount();
    for (const char* detail : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"}) {
        SCOPED_TRACE(detail);
        // Each detail insert is refused with NoCurrRec and leaves the table browsing. The physical
        // count of item lines does not change.
        EXPECT_EQ(table(detail).insert().code(), dbf::ErrorCode::NoCurrRec);
        EXPECT_EQ(table(detail).state(), dbf::TableState::Browse);
    }
    EXPECT_EQ(table("tbl_Ikt_Tet").physicalCount(), before);
}

TEST_F(ModificationTest, TheFilterFoundOnOpeningIsPutBack)
{
    // Closes first so the filter is set before the dialog opens.
    dialog().finishButton()->click();
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setFilter("CIM = 'első'").isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());
    dialog().show();
    // Switched off while the dialog is open. Finish puts back the filter found on opening, so only
    // registration 1 shows.
    EXPECT_TRUE(ikt.setFiltered(false).isOk());
    dialog().finishButton()->click();
    EXPECT_TRUE(ikt.filtered());
    EXPECT_EQ(visibleNumbers(), QStringList{number(1)});
}

} // namespace
