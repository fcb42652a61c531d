/*
 * Tests two report actions: printing a book card from the book overview dialog, and the printer
 * set-up opened from the program's menu openers. The fixture collects each shown report's page
 * texts in m_shown, and scripted services answer dialogs and record what was shown.
 */
#include "ReportFixture.h"

#include "books/BookOverviewDialog.h"
#include "reports/PreviewWindow.h"

#include "dbf/Table.h"

#include <QLineEdit>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>

namespace {

// Printing from the book overview prints the current book's card and returns to that book with the
// catalogue filter as it was.
TEST_F(ReportFixture, BookOverviewPrintsTheCurrentBookAndReturnsToIt)
{
    // With ALFA filtered out and the cursor at the last record by AZ, GAMMA is the current book.
    for (const char* id : {"ALFA", "BETA", "GAMMA"})
        addRecord("tbl_Iktkonyv", {{"AZ", id}, {"ELOT", "IK"}});
    dbf::Table& catalogue = table("tbl_Iktkonyv");
    ASSERT_TRUE(catalogue.setTag("AZ").isOk());
    ASSERT_TRUE(catalogue.setFilter("AZ <> 'ALFA'").isOk());
    EXPECT_TRUE(catalogue.setFiltered(true).isOk());
    ASSERT_TRUE(catalogue.last().isOk());

    books::BookOverviewDialog overview(
        *m_data, [this] { m_runner->printBookCard(); }, [] {}, m_parent.get());
    QString shownAfter;
    // A zero-delay timer runs once exec has started the dialog's event loop, so the button is
    // clicked while the dialog is open. accept then ends exec.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(overview.field(QStringLiteral("AZ"))->text(), QStringLiteral("GAMMA"));
        overview.printButton()->click();
        shownAfter = overview.field(QStringLiteral("AZ"))->text();
        overview.accept();
    });
    overview.exec();

    ASSERT_EQ(m_shown.size(), 1);
    const QString card = m_shown.front().join('\n');
    EXPECT_TRUE(card.contains(QStringLiteral("Tárolt iktató könyv adat")));
    EXPECT_TRUE(card.contains(QStringLiteral("GAMMA")));
    // Only the current book is printed, not every book the filter lets through.
    EXPECT_FALSE(card.contains(QStringLiteral("BETA")));
    EXPECT_EQ(shownAfter, QStringLiteral("GAMMA"));
    EXPECT_EQ(catalogue.filter(), "AZ <> 'ALFA'");
    EXPECT_TRUE(catalogue.filtered());
    EXPECT_EQ(catalogue.text("AZ"), "GAMMA");
}

// "Beállítások" › "Nyomtató" opens the print dialog on the printer every later print uses.
TEST_F(ReportFixture, PrinterSetUpUsesTheProgramsPrinter)
{
    const QString chosen = m_dir.filePath(QStringLiteral("valasztott.pdf"));
    // The queued answer is used by the print dialog that the set-up opens.
    m_services.queuePrintToFile(chosen);
    m_openers.value(QStringLiteral("PrinterSetup"))();
    ASSERT_EQ(m_services.shown().size(), 1);
    EXPECT_EQ(m_services.shown().front().kind, ui::ScriptedServices::Kind::Print);
    EXPECT_EQ(m_services.shown().front().caption, QStringLiteral("Nyomtató beállítása"));
    EXPECT_EQ(m_runner->printer().outputFileName(), chosen);
    // Cancelling the dialog later keeps the choice.
    EXPECT_FALSE(m_runner->setUpPrinter());
    EXPECT_EQ(m_runner->printer().outputFileName(), chosen);
    // The preview window sits under the fixture's parent widget.
    EXPECT_EQ(m_runner->previewWindow().parentWidget(), m_parent.get());
}

} // namespace
