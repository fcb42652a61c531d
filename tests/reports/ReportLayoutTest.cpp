/*
 * Tests how ReportLayout places report content on pages and how ReportOutput writes it, without a
 * preview window. Helpers build items, bands and descriptions; a layout is made over a
 * ValueReportSource or an in-memory table source. Each layout is written to one PDF file in a
 * temporary directory and read back with pdftotext, one string per page. The tests cover the frame
 * on every page, a memo flowing across pages in order, a value cut to fit its width, and paging of
 * filtered records with detail rows.
 */
#include "PdfText.h"

#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "reports/TableReportSource.h"
#include "reports/ValueReportSource.h"

#include "dbf/Table.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using reports::ReportBand;
using reports::ReportDescription;
using reports::ReportItem;
using reports::ReportLine;

ReportItem label(const char* text, double x)
{
    // A fixed-text item at horizontal position x, with no field and no width.
    return {ReportItem::Kind::Label, text, {}, x, 0};
}

ReportItem field(const char* name, double x, double width = 0)
{
    // A field item. Width defaults to 0; only the test that checks shortening passes a width.
    return {ReportItem::Kind::Field, nullptr, name, x, width};
}

ReportBand line(std::vector<ReportItem> items)
{
    // A Line band with a single row of items and no memo field.
    return {ReportBand::Kind::Line, {std::move(items)}, {}, 0, {}};
}

// separateRecords defaults to true; the two tests that print many records pass false.
ReportDescription describe(const char* title, const char* subtitle, std::vector<ReportBand> block,
                           bool separate = true)
{
    ReportDescription d;
    d.title = title;
    d.subtitle = subtitle;
    d.block = std::move(block);
    d.separateRecords = separate;
    return d;
}

class ReportLayoutTest : public ::testing::Test
{
protected:
    // Every call writes to the same "report.pdf" and overwrites the last one. A failed write only
    // records a failure, and pdfPages of the missing file then returns an empty list.
    QString write(const reports::ReportLayout& layout)
    {
        const QString path = m_dir.filePath(QStringLiteral("report.pdf"));
        EXPECT_TRUE(reports::ReportOutput::writePdf(layout, path));
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(ReportLayoutTest, MemoLongerThanAPageFlowsOnWithEveryLineInOrder)
{
    QStringList memo;
    for (int i = 1; i <= 150; ++i)
        memo << QStringLiteral("sor %1 vége").arg(i, 3, 10, QLatin1Char('0'));
    const ReportDescription report =
        describe("Próba jelentés", "/Alcím/",
                 {line({label("Név:", 0), field("NEV", 20)}),
                  {ReportBand::Kind::Memo, {{label("Leírás:", 0)}}, "LEIR", 0, {}}});
    const reports::ValueReportSource source(
        {{QStringLiteral("NEV"), QStringLiteral("Kovács Ödön")}, {QStringLiteral("LEIR"), memo.join('\n')}});
    const reports::ReportLayout layout(report, source, QStringLiteral("2026.12.15 10:00"));
    ASSERT_GE(layout.pageCount(), 3);

    const QStringList pages = pdfPages(write(layout));
    ASSERT_EQ(pages.size(), layout.pageCount());
    QString all;
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        // The frame is on every page.
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Próba jelentés")));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("/Alcím/")));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("%1. oldal").arg(i + 1)));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Parvela")));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("2026.12.15 10:00")));
        all += pages[i];
    }
    EXPECT_TRUE(all.contains(QStringLiteral("Kovács Ödön")));
    // Each search starts where the previous line was found, so the lines must appear in increasing
    // order across the joined pages. A missing line, or one printed before its predecessor, fails
    // the test.
    qsizetype at = 0;
    for (const QString& memoLine : memo) {
        const qsizetype found = all.indexOf(memoLine, at);
        ASSERT_GE(found, 0) << memoLine.toStdString();
        at = found;
    }
}

TEST_F(ReportLayoutTest, ValueWiderThanItsRoomIsShortenedVisibly)
{
    const ReportDescription report =
        describe("Lista", nullptr, {line({field("A", 0, 30), label("Vége:", 40)})}, false);
    const reports::ValueReportSource source(
        {{QStringLiteral("A"),
          QStringLiteral("Nagyon hosszú szöveg amely nem fér el a helyén semmiképpen")}});
    const reports::ReportLayout layout(report, source, {});
    const QString text = pdfPages(write(layout)).value(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Nagyon")));
    EXPECT_FALSE(text.contains(QStringLiteral("semmiképpen")));
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Vége:")));
}

// Many records with detail rows of varying number: every line is printed exactly once, in order,
// on as many pages as the layout counted.
TEST_F(ReportLayoutTest, ManyRecordsWithDetailsBreakIntoPagesWithoutLosingALine)
{
    // The master table has an index tag named ISZ on the ISZ field. It is used below to order the
    // records.
    dbf::TableSchema master{
        {{"ISZ", dbf::FieldType::Character, 20, 0}, {"OK", dbf::FieldType::Logical, 1, 0}},
        {{"ISZ", {"ISZ"}}}};
    dbf::TableSchema detail{
        {{"ISZ", dbf::FieldType::Character, 20, 0}, {"A", dbf::FieldType::Character, 30, 0}}, {}};
    auto registrations = dbf::Table::createInMemory(master);
    auto lines = dbf::Table::createInMemory(detail);
    const int count = 120;
    for (int i = 0; i < count; ++i) {
        const std::string key = "K" + std::to_string(1000 + i);
        ASSERT_TRUE(registrations->append().isOk());
        ASSERT_TRUE(registrations->setText("ISZ", key).isOk());
        ASSERT_TRUE(registrations->setLogical("OK", i % 2 == 0).isOk());
        ASSERT_TRUE(registrations->post().isOk());
        // Record i gets i % 4 detail lines. K1000 gets none, K1001 one, K1003 three, K1004 none
        // again.
        for (int d = 0; d < i % 4; ++d) {
            ASSERT_TRUE(lines->append().isOk());
            ASSERT_TRUE(lines->setText("ISZ", key).isOk());
            ASSERT_TRUE(lines->setText("A", key + "-tétel-" + std::to_string(d)).isOk());
            ASSERT_TRUE(lines->post().isOk());
        }
    }
    // Filtered and ordered: only what the table shows is printed, in its order.
    ASSERT_TRUE(registrations->setTag("ISZ").isOk());
    // The filter keeps K1010 to K1119, which is 110 records. K1009, the last one left out, must
    // not appear.
    ASSERT_TRUE(registrations->setFilter("ISZ >= 'K1010'").isOk());
    EXPECT_TRUE(registrations->setFiltered(true).isOk());

    const ReportDescription report =
        describe("Lista", nullptr,
                 {line({label("Szám:", 0), field("ISZ", 20), label("Rendben:", 80), field("OK", 100)}),
                  {ReportBand::Kind::Rule},
                  line({label("Tételek", 0)}),
                  {ReportBand::Kind::Details, {}, {}, 0, {{{field("A", 10)}}}}});
    // Records are taken from the table as it stands, with its tag and filter in force. The details
    // come from the lines table.
    reports::TableReportSource source(*registrations);
    source.addDetails(*lines);
    const reports::ReportLayout layout(report, source, {});
    ASSERT_GT(layout.pageCount(), 2);
    const QStringList pages = pdfPages(write(layout));
    ASSERT_EQ(pages.size(), layout.pageCount());
    const QString all = pages.join(QString());
    EXPECT_FALSE(all.contains(QStringLiteral("K1009")));
    qsizetype at = 0;
    for (int i = 10; i < count; ++i) {
        const QString key = QStringLiteral("K%1").arg(1000 + i);
        const qsizetype found = all.indexOf(key, at);
        ASSERT_GE(found, 0) << key.toStdString();
        at = found;
        for (int d = 0; d < 4; ++d) {
            const QString item = key + QStringLiteral("-tétel-%1").arg(d);
            // Each existing item prints exactly once, and the item numbers past i % 4 never print.
            // For example, K1013 has items 0 to 2 and no item 3.
            EXPECT_EQ(all.count(item), d < i % 4 ? 1 : 0) << item.toStdString();
        }
    }
    // Of the 110 kept records, K1010 to K1119, the 55 with even i were stored with OK true and the
    // 55 with odd i with false. So each logical text must occur exactly 55 times.
    EXPECT_EQ(all.count(QStringLiteral("Igen")), 55);
    EXPECT_EQ(all.count(QStringLiteral("Nem")), 55);
}

} // namespace
