/*
 * Tests the sort-order dialog on the registration table. Three registrations get IRLEAD dates and
 * titles in different orders, and the dialog is built over tbl_Ikt. apply() clicks the dialog's
 * apply button, and reopen() hides and shows the dialog so it reads the table's current tag again.
 * The tests check that a choice sets the tag, label and row order, and that choosing the book
 * again returns to number order. They also check that an unknown tag checks no choice and that
 * apply then leaves the tag alone.
 */
#include "RetrievalFixture.h"

#include "books/BookService.h"
#include "retrieval/SortOrderDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using retrieval::SortOrderDialog;

class SortOrderTest : public RetrievalFixture
{
protected:
    void SetUp() override
    {
        RetrievalFixture::SetUp();
        // The dates are written year first, so IRLEAD text order is date order: 2 (2008), 3, then
        // 1.
        addRegistration(1, {{"IRLEAD", "2009.05.01"}, {"CIM", "b"}});
        addRegistration(2, {{"IRLEAD", "2008.12.31"}, {"CIM", "c"}});
        addRegistration(3, {{"IRLEAD", "2009.01.15"}, {"CIM", "a"}});
        m_dialog = std::make_unique<SortOrderDialog>(table("tbl_Ikt"));
    }
    void TearDown() override
    {
        m_dialog.reset();
        RetrievalFixture::TearDown();
    }
    void apply() { m_dialog->findChild<QPushButton*>("BitBtn2")->click(); }
    void reopen()
    {
        m_dialog->hide();
        m_dialog->show();
    }

    std::unique_ptr<SortOrderDialog> m_dialog;
};

TEST_F(SortOrderTest, ChosenTagOrdersTheRegistrationsAndIsShownOnReopening)
{
    m_dialog->show();
    // Choosing the book at start-up leaves the table in ISZ order, which is choice 0.
    EXPECT_TRUE(m_dialog->radio(0)->isChecked());
    EXPECT_EQ(m_dialog->currentIndexLabel()->text(), "Iktató szám");

    m_dialog->radio(7)->setChecked(true); // "Irattárba leadás"
    apply();
    EXPECT_EQ(table("tbl_Ikt").tag(), "IRLEAD");
    EXPECT_EQ(m_dialog->currentIndexLabel()->text(), "Irattárba adás dátuma");
    EXPECT_EQ(visibleNumbers(), (QStringList{number(2), number(3), number(1)}));
    reopen();
    EXPECT_TRUE(m_dialog->radio(7)->isChecked());

    // Choosing a book again puts the registrations back into number order.
    books::BookService service(*m_data, {[](const QString&, bool) {}, [] {}});
    // chooseCurrent takes the book the book table is positioned on, so it is moved to "ADO" first.
    ASSERT_TRUE(table("tbl_Iktkonyv").findKey("ADO"));
    ASSERT_TRUE(service.chooseCurrent());
    reopen();
    EXPECT_TRUE(m_dialog->radio(0)->isChecked());
    EXPECT_EQ(m_dialog->currentIndexLabel()->text(), "Iktató szám");
}

TEST_F(SortOrderTest, AnOrderNotAmongTheTenShowsNoChoiceAndApplyChangesNothing)
{
    // An empty tag matches none of the dialog's choices.
    ASSERT_TRUE(table("tbl_Ikt").setTag("").isOk());
    m_dialog->show();
    for (int i = 0; i < int(SortOrderDialog::choices().size()); ++i)
        EXPECT_FALSE(m_dialog->radio(i)->isChecked()) << i;
    EXPECT_EQ(m_dialog->currentIndexLabel()->text(), "Ismeretlen");
    apply();
    // With no choice checked, apply leaves the empty tag as it is.
    EXPECT_EQ(table("tbl_Ikt").tag(), "");
}

} // namespace
