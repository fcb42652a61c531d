/*
 * Drives the book finder and summary dialogs against a temporary data folder holding four books in
 * tbl_Iktkonyv. The fixture installs scripted services before the data module starts, so message
 * boxes are recorded rather than shown, and it builds the dialogs on a parent widget. Each test
 * queues its checks with a zero-delay timer before opening a modal dialog. The checks then run
 * inside the dialog's event loop and end it with reject or accept.
 */
#include "books/BookFinderDialog.h"
#include "books/BookSummaryDialog.h"
#include "books/BookTotals.h"
#include "books/BookViewDialogs.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class BookViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ui::setServices(&m_services);
        m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host);
        ASSERT_TRUE(m_data->start().isOk());
        struct Book
        {
            const char* id;
            int mainNumber; // < 0: never set
            bool closed;
        };
        // In AZ order the books run ALFA, BETA, DELTA, GAMMA. Only BETA is closed, and GAMMA never
        // gets a UTFOSZ; the summary figures below depend on both.
        for (const Book& b : {Book{"GAMMA", -1, false}, Book{"ALFA", 10, false}, Book{"BETA", 5, true},
                              Book{"DELTA", 7, false}}) {
            ASSERT_TRUE(books().append().isOk());
            ASSERT_TRUE(books().setText("AZ", b.id).isOk());
            if (b.mainNumber >= 0) ASSERT_TRUE(books().setInteger("UTFOSZ", b.mainNumber).isOk());
            ASSERT_TRUE(books().setLogical("LEZVA", b.closed).isOk());
            ASSERT_TRUE(books().post().isOk());
        }
        m_parent = std::make_unique<QWidget>();
        m_views = new books::BookViewDialogs(
            *m_data, [this] { ++m_printed; }, [] {}, m_parent.get());
    }

    void TearDown() override
    {
        // The widgets are destroyed before the data module they were built with, and the services
        // are unset only after both.
        m_parent.reset();
        m_data.reset();
        ui::setServices(nullptr);
    }

    dbf::Table& books() { return m_data->table("tbl_Iktkonyv"); }
    QString current() { return QString::fromStdString(books().text("AZ")); }

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<QWidget> m_parent;
    books::BookViewDialogs* m_views = nullptr;
    int m_printed = 0;
};

// The finder switches the book filter off (its text stays) and follows the typed identifier to the
// nearest book, or to the end when none comes after it.
TEST_F(BookViewTest, FinderMovesToTheNearestIdentifierWithTheFilterOff)
{
    ASSERT_TRUE(books().setFilter("LEZVA = false").isOk());
    EXPECT_TRUE(books().setFiltered(true).isOk());
    auto& finder = m_views->finder();
    QStringList seen;
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(books().filtered());
        // Opening cleared the leftover text typed just before openFromCommand, and switched the
        // filter off.
        EXPECT_TRUE(finder.searchEdit()->text().isEmpty());
        // With the filter off, "B" lands on BETA although it is closed. "C" goes to the next
        // identifier, DELTA. "Z" comes after every identifier, so it goes to the last in order,
        // GAMMA, and the empty text goes to the first, ALFA.
        for (const char* typed : {"B", "C", "DELTA", "Z", ""}) {
            finder.searchEdit()->setText(QString::fromUtf8(typed));
            seen << current();
        }
        finder.reject();
    });
    finder.searchEdit()->setText(QStringLiteral("left from before"));
    finder.openFromCommand();
    EXPECT_EQ(seen, (QStringList{"BETA", "DELTA", "DELTA", "GAMMA", "ALFA"}));
    EXPECT_FALSE(books().filtered());
    EXPECT_EQ(books().filter(), "LEZVA = false");
    EXPECT_TRUE(m_services.boxes().isEmpty());
}

// The summary counts what the filter lets through, once per showing, and leaves the cursor on the
// last book.
TEST_F(BookViewTest, SummaryCountsTheFilteredBooks)
{
    // The AZ tag makes GAMMA the last book, which is where collecting is expected to leave the
    // cursor.
    ASSERT_TRUE(books().setTag("AZ").isOk());
    ASSERT_TRUE(books().setFilter("AZ <> 'DELTA'").isOk());
    EXPECT_TRUE(books().setFiltered(true).isOk());
    auto& summary = m_views->summary();
    QStringList results;
    QTimer::singleShot(0, [&] {
        for (QLabel* label : summary.results())
            EXPECT_EQ(label->text(), QStringLiteral("0"));
        summary.collectButton()->click();
        // Collecting disables its button, so there is one count per showing.
        EXPECT_FALSE(summary.collectButton()->isEnabled());
        for (QLabel* label : summary.results())
            results << label->text();
        summary.accept();
    });
    summary.exec();
    // Three books pass the filter: ALFA and GAMMA have LEZVA false and BETA true. The UTFOSZ
    // values add up to 10 + 5 = 15, since GAMMA has none.
    EXPECT_EQ(results, (QStringList{"3", "2", "1", "15"}));
    EXPECT_EQ(current(), QStringLiteral("GAMMA"));

    // Shown again: zeros and the button back.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(summary.collectButton()->isEnabled());
        EXPECT_EQ(summary.results().front()->text(), QStringLiteral("0"));
        summary.accept();
    });
    summary.exec();
}

} // namespace
