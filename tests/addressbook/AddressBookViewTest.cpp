/*
 * Covers the read-only ways into the address book: the card view and its print, the table view,
 * the finder and the printed list. SetUp stores three entries, sorts them by NEV and makes the
 * first, Alfa Kft., current. Reports go through the fixture's presenter, so each test reads the
 * printed text from m_shown. Printing a card goes through the scratch table, and the tests check
 * that this table ends empty after a normal print, after a print whose show step throws, and after
 * a print that another open of the file blocked.
 */
#include "AddressBookFixture.h"

#include "addressbook/AddressCardPrint.h"
#include "addressbook/AddressTableDialog.h"
#include "dbf/Table.h"
#include "masterdata/ContactFinderDialog.h"
#include "masterdata/ContactForm.h"
#include "masterdata/ContactViewDialog.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace {

class AddressBookViewTest : public AddressBookFixture
{
protected:
    void SetUp() override
    {
        AddressBookFixture::SetUp();
        addEntry({{"NEV", "Alfa Kft."},
                  {"TIP", "Szállító"},
                  {"IRSZ", "6720"},
                  {"TELEP", "Szeged"},
                  {"UTCA", "Kárász utca"},
                  {"HAZSZ", "5/B"},
                  {"TEL", "(62) - 555 123"},
                  {"FAX", "(62) - 555 124"},
                  {"EMAIL", "info@alfa.hu"},
                  {"WWW", "www.alfa.hu"}});
        // The spaces around this EMAIL value let the double-click test check that the opened
        // address is trimmed.
        addEntry({{"NEV", "Béta Bt."}, {"TELEP", "Budapest"}, {"EMAIL", " posta@beta.hu "}});
        addEntry({{"NEV", "Gamma Zrt."}, {"TELEP", "Szeged"}});
        ASSERT_TRUE(entries().setTag("NEV").isOk());
        ASSERT_TRUE(entries().first().isOk());
    }

    static QString joined(const QStringList& pages) { return pages.join(QLatin1Char('\n')); }
};

TEST_F(AddressBookViewTest, PrintingACardShowsTheEntryAndLeavesTheScratchTableEmpty)
{
    // A row an interrupted print left behind is not printed with the card.
    dbf::Table& tmp = scratch();
    ASSERT_TRUE(tmp.append().isOk());
    ASSERT_TRUE(tmp.setText("NEV", "Maradék sor").isOk());
    ASSERT_TRUE(tmp.post().isOk());

    auto* card = dialog<masterdata::ContactViewDialog>("TForm236");
    ASSERT_NE(card, nullptr);
    // Stays -1 if the presenter never runs.
    int64_t rowsWhileShown = -1;
    // The presenter calls m_whileShown while the report is being shown, so this reads the scratch
    // table during the print, before it is emptied.
    m_whileShown = [&] { rowsWhileShown = scratch().recordCount(); };
    open(QStringLiteral("TForm236"), [&](QWidget* shown) {
        EXPECT_EQ(shown->windowTitle(), " Címtár megjelenítés:");
        EXPECT_EQ(card->counter()->text(), "3");
        ASSERT_TRUE(card->printButton()->isEnabled());
        card->printButton()->click();
    });
    // The scratch table holds two rows while the card shows, yet the leftover row's name is not on
    // the page, and no physical rows remain afterwards.
    EXPECT_EQ(rowsWhileShown, 2);
    ASSERT_EQ(m_shown.size(), 1);
    ASSERT_EQ(m_shown.front().size(), 1);
    const QString page = m_shown.front().front();
    for (const char* expected : {"Tárolt címtár adat",
                                 "Név:",
                                 "Alfa Kft.",
                                 "Típus:",
                                 "Szállító",
                                 "Ir. szám:",
                                 "6720",
                                 "Település:",
                                 "Szeged",
                                 "Utca:",
                                 "Kárász utca",
                                 "Ház szám:",
                                 "5/B",
                                 "Telefon:",
                                 "(62) - 555 123",
                                 "Fax:",
                                 "(62) - 555 124",
                                 "E-mail:",
                                 "info@alfa.hu",
                                 "Internet:",
                                 "www.alfa.hu",
                                 "2026.12.15 09:30",
                                 "Parvela",
                                 "1. oldal"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(page.contains(QStringLiteral("Maradék")));
    EXPECT_TRUE(tmp.isOpen());
    EXPECT_FALSE(tmp.isExclusive());
    EXPECT_EQ(tmp.physicalCount(), 0);
    // Printing leaves the current entry where it was.
    EXPECT_EQ(entries().text("NEV"), "Alfa Kft.");
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(AddressBookViewTest, TheScratchTableIsEmptiedAlsoWhenShowingTheCardFails)
{
    // AddressCardPrint is run directly with a show step that throws, to check that the scratch
    // table is still emptied when the exception leaves run().
    addressbook::AddressCardPrint print(entries(), scratch());
    EXPECT_THROW(
        dbf::ignoreResult(print.run([](dbf::RecNo) { throw std::runtime_error("no printer"); }), "it throws"),
        std::runtime_error);
    EXPECT_TRUE(scratch().isOpen());
    EXPECT_EQ(scratch().physicalCount(), 0);
}

TEST_F(AddressBookViewTest, AScratchTableInUseElsewhereIsReportedAndEmptiedByTheNextPrint)
{
    auto* card = dialog<masterdata::ContactViewDialog>("TForm236");
    const auto print = [&] {
        open(QStringLiteral("TForm236"), [&](QWidget*) { card->printButton()->click(); });
    };
    {
        // Another program reading the scratch table keeps it from being emptied.
        dbf::Table reader(m_data->fileSystem());
        ASSERT_TRUE(reader.setFileName(m_data->path("Cimtar_Tmp.DBF")).isOk());
        ASSERT_TRUE(reader.open().isOk());
        print();
    }
    // The blocked print raises the in-use box, and the one row it left behind stays in the scratch
    // table.
    EXPECT_EQ(boxes(),
              QStringList{"Tmp_Cimtar:|Az adattáblát most egy másik program használja, próbálja újra."});
    EXPECT_TRUE(scratch().isOpen());
    EXPECT_EQ(scratch().physicalCount(), 1);

    // Moving to Béta before printing again shows that the next print clears the row left behind
    // and prints only the current entry.
    ASSERT_TRUE(entries().next().isOk());
    print();
    ASSERT_EQ(m_shown.size(), 2);
    EXPECT_TRUE(m_shown.at(1).front().contains(QStringLiteral("Béta Bt.")));
    EXPECT_FALSE(m_shown.at(1).front().contains(QStringLiteral("Alfa Kft.")));
    EXPECT_EQ(scratch().physicalCount(), 0);
    // The box list is unchanged, so the second print raised no new box.
    EXPECT_EQ(boxes(),
              QStringList{"Tmp_Cimtar:|Az adattáblát most egy másik program használja, próbálja újra."})
        << "the second print went through";
}

TEST_F(AddressBookViewTest, TheCardViewOpensAddressesOnADoubleClick)
{
    auto* card = dialog<masterdata::ContactViewDialog>("TForm236");
    ASSERT_TRUE(entries().findKey("Béta Bt."));
    open(QStringLiteral("TForm236"), [&](QWidget*) {
        QLineEdit* email = card->form()->line("EMAIL");
        QLineEdit* web = card->form()->line("WWW");
        ASSERT_NE(web, nullptr);
        // A single click only selects the field; the double click afterwards opens a mailto
        // address with the spaces trimmed.
        QTest::mouseClick(email, Qt::LeftButton);
        EXPECT_TRUE(m_services.openedUrls().isEmpty()) << "a single click only selects";
        QTest::mouseDClick(email, Qt::LeftButton);
        // First moves to Alfa Kft., whose WWW field is double-clicked; only the host of the opened
        // URL is compared.
        card->navigator()->trigger(ui::RecordNavigator::Button::First);
        QTest::mouseDClick(web, Qt::LeftButton);
    });
    ASSERT_EQ(m_services.openedUrls().size(), 2);
    EXPECT_EQ(m_services.openedUrls().at(0), QUrl(QStringLiteral("mailto:posta@beta.hu")));
    EXPECT_EQ(m_services.openedUrls().at(1).host(), QStringLiteral("www.alfa.hu"));
}

TEST_F(AddressBookViewTest, TableViewKeepsHiddenColumnsForTheRunAndShowsTheCardOfTheCurrentRow)
{
    auto* view = dialog<addressbook::AddressTableDialog>("TForm238");
    ASSERT_NE(view, nullptr);
    QStringList menu;
    for (QAction* action : view->columnMenu()->actions())
        menu << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(menu, QStringList({"Név", "|", "Típus", "|", "Ir. szám", "Település", "Utca", "Ház szám", "|",
                                 "Telefon", "Fax", "|", "E-mail", "Internet"}));
    QTableView* grid = view->grid();
    open(QStringLiteral("TForm238"), [&](QWidget* shown) {
        EXPECT_EQ(shown->windowTitle(), " Címtár megjelenítés - Táblázatos:");
        // Ten columns, one for each field, in the order NEV, TIP, IRSZ, TELEP, UTCA, HAZSZ, TEL,
        // FAX, EMAIL, WWW; so action 1 hides TIP and action 7 hides FAX.
        ASSERT_EQ(grid->model()->columnCount(), 10);
        EXPECT_EQ(grid->model()->headerData(9, Qt::Horizontal).toString(), "Internet");
        EXPECT_EQ(grid->model()->rowCount(), 3);
        view->columnAction(1)->trigger();
        view->columnAction(7)->trigger();
        EXPECT_TRUE(grid->isColumnHidden(1));
        EXPECT_TRUE(grid->isColumnHidden(7));
        // A filter set while the grid shows reloads it; the choices stay.
        ASSERT_TRUE(entries().setFilter("TELEP = 'Szeged'").isOk());
        ASSERT_TRUE(entries().setFiltered(true).isOk());
        EXPECT_EQ(grid->model()->rowCount(), 2);
        EXPECT_TRUE(grid->isColumnHidden(1));
    });

    auto* card = dialog<masterdata::ContactViewDialog>("TForm236");
    // On the second open, the hidden columns survive the close and reopen, and the filter still
    // limits the rows to 2.
    open(QStringLiteral("TForm238"), [&](QWidget*) {
        EXPECT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(view->counter()->text(), "2");
        EXPECT_TRUE(grid->isColumnHidden(1));
        EXPECT_TRUE(grid->isColumnHidden(7));
        EXPECT_FALSE(grid->isColumnHidden(0));
        view->columnAction(7)->trigger();
        EXPECT_FALSE(grid->isColumnHidden(7));

        // With the Szeged filter and name order the rows are Alfa Kft. and Gamma Zrt., so row 1 is
        // Gamma Zrt.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        whenShown([&](QWidget* shown) {
            EXPECT_EQ(shown, card);
            EXPECT_EQ(card->form()->text("NEV"), "Gamma Zrt.");
        });
        view->cardButton()->click();
    });
    // The row whose card was shown stays current after both dialogs close.
    EXPECT_EQ(entries().text("NEV"), "Gamma Zrt.");
}

TEST_F(AddressBookViewTest, FinderMovesToTheNearestNameAndShowsItsCard)
{
    auto* finder = dialog<masterdata::ContactFinderDialog>("TForm239");
    ASSERT_NE(finder, nullptr);
    auto* card = dialog<masterdata::ContactViewDialog>("TForm236");
    // The finder searches every entry and puts the address-book filter back when it closes.
    ASSERT_TRUE(entries().setFilter("TELEP = 'Szeged'").isOk());
    ASSERT_TRUE(entries().setFiltered(true).isOk());
    open(QStringLiteral("TForm239"), [&](QWidget* shown) {
        // While the finder is open, the filter is switched off so that every entry can be
        // searched.
        EXPECT_FALSE(entries().filtered());
        EXPECT_EQ(shown->windowTitle(), " Címtár adat keresés:");
        EXPECT_EQ(finder->searchEdit()->maxLength(), 40);
        // The search moves to the first name not less than the text, so "Bz" goes past Béta Bt.
        // and lands on Gamma Zrt.
        QTest::keyClicks(finder->searchEdit(), "Bz");
        EXPECT_EQ(entries().text("NEV"), "Gamma Zrt.") << "the first name not less than the text";
        finder->searchEdit()->clear();
        QTest::keyClicks(finder->searchEdit(), "B");
        EXPECT_EQ(entries().text("NEV"), "Béta Bt.");
        whenShown([&](QWidget* window) {
            EXPECT_EQ(window, card);
            EXPECT_EQ(card->form()->text("NEV"), "Béta Bt.");
        });
        // The view button closes the finder and then shows the card of the entry found.
        finder->viewButton()->click();
    });
    EXPECT_FALSE(finder->isVisible());
    EXPECT_TRUE(entries().filtered());
    EXPECT_EQ(entries().filter(), "TELEP = 'Szeged'");
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(AddressBookViewTest, TheListPrintsTheEntriesTheFilterLetThroughInNameOrder)
{
    ASSERT_TRUE(entries().setFilter("TELEP = 'Szeged'").isOk());
    ASSERT_TRUE(entries().setFiltered(true).isOk());
    // The Szeged filter lets Alfa Kft. and Gamma Zrt. through, and they are printed in that order.
    open(QStringLiteral("TQuickReport235"));
    ASSERT_EQ(m_shown.size(), 1);
    const QString text = joined(m_shown.front());
    EXPECT_TRUE(text.contains(QStringLiteral("Címtár adatok listája")));
    EXPECT_TRUE(text.contains(QStringLiteral("Internet:")));
    EXPECT_LT(text.indexOf(QStringLiteral("Alfa Kft.")), text.indexOf(QStringLiteral("Gamma Zrt.")));
    EXPECT_GE(text.indexOf(QStringLiteral("Alfa Kft.")), 0);
    EXPECT_FALSE(text.contains(QStringLiteral("Béta Bt.")));

    // Nothing let through: nothing to print.
    ASSERT_TRUE(entries().setFilter("TELEP = 'Pécs'").isOk());
    open(QStringLiteral("TQuickReport235"));
    EXPECT_EQ(m_shown.size(), 1);
    EXPECT_EQ(boxes(), QStringList{"Figyelem:|Üres a címtár adattábla !!!"});
}

} // namespace
