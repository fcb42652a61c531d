/*
 * Exercises the preregistration and group modification dialogs over a registration fixture,
 * reading results back through BulkBook record snapshots and the recorded message boxes. Each
 * dialog is built on the fixture's data module, prepared and shown, then driven through its edits,
 * tick boxes and buttons, with start() returning whether a run happened. The refusal tests loop
 * over cases that each pass every earlier check and fail one, expecting exactly one message per
 * case. The run tests check the progress labels and the written fields, and that a second run
 * needs a reset or a freshly applied filter.
 */
#include "BulkBook.h"
#include "RegistrationFixture.h"

#include "bulk/GroupModificationDialog.h"
#include "bulk/PreregistrationDialog.h"
#include "bulk/RunProgress.h"
#include "bulk/TickedFields.h"
#include "retrieval/FilterDialog.h"
#include "retrieval/FilterKind.h"
#include "ui/DateEdit.h"
#include "ui/LookupCombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

using bulk::GroupModificationDialog;
using bulk::PreregistrationDialog;

// Joins the texts of whichever progress labels exist, separated by spaces, skipping null labels.
// So group modification progress reads as two figures, e.g. "3 100%", against four for
// preregistration.
QString progressFigures(const bulk::RunProgress& p)
{
    QStringList out;
    for (QLabel* label : {p.firstMainLabel(), p.lastMainLabel(), p.doneLabel(), p.percentLabel()})
        if (label) out << label->text();
    return out.join(u' ');
}

class PreregistrationDialogTest : public RegistrationFixture
{
protected:
    void SetUp() override
    {
        RegistrationFixture::SetUp();
        // The book getter hands the dialog the fixture's book name each time it is asked.
        m_dialog = std::make_unique<PreregistrationDialog>(
            *m_data, [this] { return m_book; }, nullptr);
        m_dialog->prepareForOpening();
        m_dialog->show();
    }
    void TearDown() override
    {
        m_dialog.reset();
        RegistrationFixture::TearDown();
    }

    void fill(const char* pieces, const QString& title, const char* type)
    {
        m_dialog->piecesEdit()->setText(QLatin1String(pieces));
        m_dialog->titleEdit()->setText(title);
        m_dialog->typeList()->setCurrentValue(QString::fromUtf8(type));
    }

    std::unique_ptr<PreregistrationDialog> m_dialog;
};

TEST_F(PreregistrationDialogTest, ChecksRefuseInOrderAndCreateNothing)
{
    // The cases fail in this order: empty pieces, then zero ("000"), a title of spaces only, no
    // type, a ticked 2009.02.29 deadline (2009 is no leap year), and finally a title character the
    // table cannot store.
    const struct
    {
        const char* pieces;
        QString title;
        const char* type;
        const char* deadline; // ticked with this text; nullptr: unticked
        QString message;
    } cases[] = {
        {"", "levél", "Levél", nullptr, "Figylem: Nincs megadva az iktatandó darabszám !!!"},
        {"000", "", "", nullptr, "Figylem: Az iktatandó darabszám nem lehet nulla !!!"},
        {"3", "   ", "", nullptr, "Figylem: Az iktatások címének megadása kötelező !!!"},
        {"3", "levél", "", nullptr, "Figylem: Az iktatások típusának megadása kötelező !!!"},
        {"3", "levél", "Levél", "2009.02.29",
         "Figylem: Hibás a határidő dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!"},
        {"3", "levél ☃", "Levél", nullptr, "Figylem: Az érték nem tárolható karaktert tartalmaz !!!"},
    };
    for (const auto& c : cases) {
        m_dialog->prepareForOpening();
        fill(c.pieces, c.title, c.type);
        if (c.deadline) {
            m_dialog->fields().checkBox("HIDO")->setChecked(true);
            m_dialog->fields().dateEditor("HIDO")->setText(QLatin1String(c.deadline));
        }
        // Only this case's message box remains to be compared.
        m_services.clearRecord();
        EXPECT_FALSE(m_dialog->start()) << c.message.toStdString();
        EXPECT_EQ(boxes(), QStringList{c.message});
        EXPECT_TRUE(m_dialog->startButton()->isEnabled()) << c.message.toStdString();
    }
    // No refused start wrote a registration or moved the counter.
    EXPECT_EQ(table("tbl_Ikt").physicalCount(), 0);
    EXPECT_EQ(counter(), 0);
}

TEST_F(PreregistrationDialogTest, ARunShowsItsNumbersAndAllowsOneRunUntilReset)
{
    // With the counter at 41, eight pieces take main numbers 42 to 49. The first and last labels
    // show these, and the counter keeps 49 afterwards.
    setCounter(41);
    // Three digits at most: a fourth is not taken.
    QTest::keyClicks(m_dialog->piecesEdit(), QStringLiteral("1000"));
    EXPECT_EQ(m_dialog->piecesEdit()->text(), QStringLiteral("100"));
    fill("8", QStringLiteral("levél"), "Levél");
    // An unticked deadline is not looked at.
    m_dialog->fields().dateEditor("HIDO")->setText(QStringLiteral("2009.13.01"));
    m_dialog->fields().checkBox("STATUSZ")->setChecked(true);
    qobject_cast<ui::LookupCombo*>(m_dialog->fields().editor("STATUSZ"))
        ->setCurrentValue(QStringLiteral("Iktatva"));

    EXPECT_TRUE(m_dialog->start());
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
    EXPECT_EQ(progressFigures(m_dialog->progress()), QStringLiteral("42 49 8 100%"));
    EXPECT_EQ(m_dialog->progress().bar()->maximum(), 8);
    EXPECT_EQ(m_dialog->progress().bar()->value(), 8);
    EXPECT_EQ(m_dialog->bookCount()->text(), QStringLiteral("8"));
    // Every new registration carries the ticked status, while the unticked deadline is left empty.
    EXPECT_EQ(BulkBook::column(table("tbl_Ikt"), "STATUSZ"), std::vector<std::string>(8, "Iktatva"));
    EXPECT_EQ(BulkBook::column(table("tbl_Ikt"), "HIDO"), std::vector<std::string>(8, ""));
    EXPECT_EQ(counter(), 49);

    // After a run the start button is disabled and a direct start() is refused as well, adding no
    // ninth record.
    EXPECT_FALSE(m_dialog->startButton()->isEnabled());
    EXPECT_FALSE(m_dialog->start());
    EXPECT_EQ(table("tbl_Ikt").physicalCount(), 8);

    // Reset zeroes the figures, greys the done label, clears the piece count and the ticks, and
    // enables start again.
    m_dialog->resetButton()->click();
    EXPECT_TRUE(m_dialog->startButton()->isEnabled());
    EXPECT_EQ(progressFigures(m_dialog->progress()), QStringLiteral("0 0 0 0%"));
    EXPECT_FALSE(m_dialog->progress().doneLabel()->isEnabled());
    EXPECT_TRUE(m_dialog->piecesEdit()->text().isEmpty());
    EXPECT_FALSE(m_dialog->fields().isTicked("STATUSZ"));
}

class GroupModificationDialogTest : public RegistrationFixture
{
protected:
    void SetUp() override
    {
        RegistrationFixture::SetUp();
        // Five registrations with main numbers 1 to 5, so the unfiltered set holds five.
        for (int64_t main = 1; main <= 5; ++main)
            addRegistration(QStringLiteral("ADO"), main, 1, QStringLiteral("2009"));
        m_filter = std::make_unique<retrieval::FilterDialog>(*m_data, retrieval::FilterKind::registrations());
        m_dialog = std::make_unique<GroupModificationDialog>(
            *m_data, [this](const QString& target) { m_opened << target; });
        m_dialog->prepareForOpening();
        m_dialog->show();
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_filter.reset();
        RegistrationFixture::TearDown();
    }

    // "Beállít" of the registration filter with the expression switched on.
    void applyFilter(const QString& expression)
    {
        m_filter->conditionBox()->setPlainText(expression);
        m_filter->onButton()->setChecked(true);
        ASSERT_TRUE(m_filter->install());
    }
    // Returns null when the field's editor is not a line edit.
    QLineEdit* text(const char* field) { return qobject_cast<QLineEdit*>(m_dialog->fields().editor(field)); }

    std::unique_ptr<retrieval::FilterDialog> m_filter;
    std::unique_ptr<GroupModificationDialog> m_dialog;
    QStringList m_opened;
};

TEST_F(GroupModificationDialogTest, StartFollowsTheSetEachTimeTheFilterIsApplied)
{
    EXPECT_EQ(m_dialog->setSize()->text(), QStringLiteral("5"));
    EXPECT_TRUE(m_dialog->startButton()->isEnabled());
    m_dialog->filterButton()->click();
    EXPECT_EQ(m_opened, QStringList{"TForm97"});

    // No main number among 1 to 5 compares above '9', so the set is empty and start is disabled.
    // Then ">= '3'" keeps 3, 4 and 5.
    applyFilter(QStringLiteral("FOSZ > '9'"));
    EXPECT_EQ(m_dialog->setSize()->text(), QStringLiteral("0"));
    EXPECT_FALSE(m_dialog->startButton()->isEnabled());
    applyFilter(QStringLiteral("FOSZ >= '3'"));
    EXPECT_EQ(m_dialog->setSize()->text(), QStringLiteral("3"));
    ASSERT_TRUE(m_dialog->startButton()->isEnabled());

    m_dialog->fields().checkBox("DOSSZC")->setChecked(true);
    // The padding is trimmed. The three registrations in the set get "C9", and the first two,
    // outside it, stay empty.
    text("DOSSZC")->setText(QStringLiteral(" C9 "));
    EXPECT_TRUE(m_dialog->start());
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
    EXPECT_EQ(progressFigures(m_dialog->progress()), QStringLiteral("3 100%"));
    EXPECT_EQ(BulkBook::column(table("tbl_Ikt"), "DOSSZC"),
              (std::vector<std::string>{"", "", "C9", "C9", "C9"}));
    // One run, until the filter is used again or "Alaphelyzet".
    EXPECT_FALSE(m_dialog->startButton()->isEnabled());
    applyFilter(QStringLiteral("FOSZ >= '4'"));
    EXPECT_TRUE(m_dialog->startButton()->isEnabled());
    // The filter stays in force after closing.
    m_dialog->accept();
    EXPECT_TRUE(table("tbl_Ikt").filtered());
    EXPECT_EQ(table("tbl_Ikt").recordCount(), 2);
}

TEST_F(GroupModificationDialogTest, ChecksRefuseInOrderAndChangeNothing)
{
    // The cases show this order: type is checked before the archive date, and the archive date
    // before the forwarding date (2008.02.29 passes as a leap day). The storable-character check
    // on KMEGA comes last. With nothing ticked, a different message comes even though a bad date
    // is typed.
    const struct
    {
        std::vector<const char*> ticked;
        const char* archived;  // typed into "Irattárba adás d.:"
        const char* forwarded; // typed into "Dátuma:"
        QString message;
    } cases[] = {
        {{"TIP", "IRLEAD"}, "2009.02.30", "", "Figylem: Az iktatások típusának megadása kötelező !!!"},
        {{"IRLEAD", "TOVDAT"},
         "2009.02.30",
         "2009.02.30",
         "Figylem: Hibás az irattárba adás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!"},
        {{"IRLEAD", "TOVDAT"},
         "2008.02.29",
         "2009.1",
         "Figylem: Hibás a továbbítás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!"},
        // A bad date in an unticked box is not looked at.
        {{}, "2009.02.30", "", "Figylem: Nincs megjelölve egy módosítandó adatmező sem !!!"},
        {{"KMEGA"}, "", "", "Figylem: Az érték nem tárolható karaktert tartalmaz !!!"},
    };
    // A snapshot of every field of every live record, compared once all cases are done.
    const auto before = BulkBook::records(table("tbl_Ikt"));
    for (const auto& c : cases) {
        m_dialog->prepareForOpening();
        for (const char* field : c.ticked)
            m_dialog->fields().checkBox(field)->setChecked(true);
        m_dialog->fields().dateEditor("IRLEAD")->setText(QLatin1String(c.archived));
        m_dialog->fields().dateEditor("TOVDAT")->setText(QLatin1String(c.forwarded));
        // KMEGA holds an unstorable character in every case but is ticked only in the last, so
        // only there is it checked.
        text("KMEGA")->setText(QStringLiteral("☃"));
        m_services.clearRecord();
        EXPECT_FALSE(m_dialog->start()) << c.message.toStdString();
        EXPECT_EQ(boxes(), QStringList{c.message});
        EXPECT_TRUE(m_dialog->startButton()->isEnabled());
    }
    // No refused start changed any field of any record.
    EXPECT_EQ(BulkBook::records(table("tbl_Ikt")), before);
}

TEST_F(GroupModificationDialogTest, TickedEmptyDateEmptiesTheFieldInTheWholeSet)
{
    dbf::Table& ikt = table("tbl_Ikt");
    // Gives every registration a forwarding date first, so that emptying it can be seen.
    for (dbf::Result r = ikt.first(); r && !ikt.eof(); r = ikt.next()) {
        ASSERT_TRUE(ikt.edit().isOk());
        EXPECT_TRUE(ikt.setText("TOVDAT", "2009.01.05").isOk());
        ASSERT_TRUE(ikt.post().isOk());
    }
    m_dialog->prepareForOpening();
    m_dialog->fields().checkBox("TOVDAT")->setChecked(true);
    // The date editor is left empty, and ticking it counts as a value: the run writes empty into
    // all five.
    EXPECT_TRUE(m_dialog->start());
    EXPECT_EQ(BulkBook::column(ikt, "TOVDAT"), std::vector<std::string>(5, ""));
    EXPECT_EQ(progressFigures(m_dialog->progress()), QStringLiteral("5 100%"));
}

} // namespace
