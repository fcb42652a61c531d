#include "Outside.h"

#include "labels/LabelReader.h"
#include "labels/LabelSheet.h"
#include "labels/PayloadForm.h"
#include "reports/ReportOutput.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

const labels::PayloadForm& officeForms()
{
    static const labels::PayloadForm forms(
        {{QStringLiteral("2024"), QStringLiteral("IKT"), QStringLiteral("24"), false},
         {QStringLiteral("OSZ"), QStringLiteral("ŐSZ"), QString(), false},
         {QStringLiteral("UJ"), QString(), QStringLiteral("ki"), true}});
    return forms;
}

// A full sheet: plain numbers, one a Code 128 cannot hold (read from its QR code alone), and one of
// a book without a prefix and with a lower-case suffix.
QStringList sheetNumbers()
{
    QStringList numbers;
    for (int i = 1; i <= 22; ++i)
        numbers << QStringLiteral("IKT-%1-%2-24")
                       .arg(1000 + i * 37, 7, 10, QLatin1Char('0'))
                       .arg(i % 3 + 1, 7, 10, QLatin1Char('0'));
    numbers << QStringLiteral("ŐSZ-0000012-0000001-") << QStringLiteral("-0004711-0000002-ki");
    return numbers;
}

// The page as a scanner sees it turned: by quarter turns exactly, askew on a bed large enough to
// hold all of it.
QImage turned(const QImage& page, double degrees)
{
    const QTransform turn = QTransform().rotate(degrees);
    if (std::fmod(degrees, 90) == 0) return page.transformed(turn);
    const QRect bed = turn.mapRect(page.rect());
    QImage canvas(bed.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(bed.width() / 2.0, bed.height() / 2.0);
    painter.rotate(degrees);
    painter.translate(-page.width() / 2.0, -page.height() / 2.0);
    painter.drawImage(0, 0, page);
    painter.end();
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}

// Scanner grain plus dust: every pixel moved a little, a few turned black or white.
QImage noisy(QImage page, unsigned seed)
{
    page = page.convertToFormat(QImage::Format_Grayscale8);
    std::mt19937 random(seed);
    std::normal_distribution<double> grain(0, 14);
    std::uniform_int_distribution<int> dust(0, 1999);
    for (int y = 0; y < page.height(); ++y) {
        uchar* row = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            const int speck = dust(random);
            if (speck == 0)
                row[x] = 0;
            else if (speck == 1)
                row[x] = 255;
            else
                row[x] = uchar(std::clamp(int(row[x] + grain(random)), 0, 255));
        }
    }
    return page;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

class LabelSheetTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString path(const QString& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

// Every label of a printed sheet comes back from the sheet scanned at office resolutions, turned
// any way and a little askew, with grain and dust.
TEST_F(LabelSheetTest, EveryLabelIsReadBackAtEveryResolutionAndRotation)
{
    const QStringList numbers = sheetNumbers();
    const labels::LabelSheet sheet(numbers, labels::LabelSheetSettings());
    ASSERT_EQ(sheet.pageCount(), 1);
    const QString pdf = path(QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(reports::ReportOutput::writePdf(sheet, pdf));
    const labels::LabelReader reader(officeForms());

    unsigned seed = 1;
    for (const int dpi : {150, 200, 300}) {
        const QImage page = outside::renderPage(pdf, 1, dpi, m_folder.path());
        ASSERT_FALSE(page.isNull()) << dpi;
        for (const double degrees : {0.0, 90.0, 180.0, 270.0, 3.0, -3.0}) {
            const QStringList found = reader.read(noisy(turned(page, degrees), seed++));
            EXPECT_EQ(sorted(found), sorted(numbers)) << dpi << " dpi, " << degrees << " degrees";
        }
    }
}

// A second reader finds the same codes: each number once in its QR code, and once more in its
// Code 128 when the number is plain ASCII.
TEST_F(LabelSheetTest, ZbarReadsTheSameCodes)
{
    const QStringList numbers = sheetNumbers();
    const QString pdf = path(QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(
        reports::ReportOutput::writePdf(labels::LabelSheet(numbers, labels::LabelSheetSettings()), pdf));
    const QImage page = outside::renderPage(pdf, 1, 300, m_folder.path());
    const QString image = path(QStringLiteral("sheet.png"));
    ASSERT_TRUE(page.save(image));

    QStringList expected;
    for (const QString& number : numbers) {
        expected << number;
        if (labels::PayloadForm::fitsCode128(number)) expected << number;
    }
    EXPECT_EQ(sorted(outside::zbarCodes(image)), sorted(expected));
}

// Codes that are not labels of ours share the page: a web address, an invoice's Code 128 and a
// number of a form no book of the office has. Only the office's own label is told.
TEST_F(LabelSheetTest, ForeignCodesAreIgnored)
{
    const QString ours = QStringLiteral("IKT-0000042-0000001-24");
    const labels::LabelSheet sheet({QStringLiteral("https://szamla.example.org/2024/118"),
                                    QStringLiteral("INV-2024-0042"), ours,
                                    QStringLiteral("ABC-0000042-0000001-24"), QStringLiteral("IKT-42-1-24")},
                                   labels::LabelSheetSettings());
    const QString pdf = path(QStringLiteral("mixed.pdf"));
    ASSERT_TRUE(reports::ReportOutput::writePdf(sheet, pdf));
    const QImage page = outside::renderPage(pdf, 1, 200, m_folder.path());
    EXPECT_EQ(labels::LabelReader(officeForms()).read(page), QStringList{ours});
    // The support tool's "any book" form still wants seven-digit numbers between the dashes.
    EXPECT_EQ(sorted(labels::LabelReader(labels::PayloadForm::anyBook()).read(page)),
              sorted({ours, QStringLiteral("ABC-0000042-0000001-24")}));
}

TEST(PayloadFormTest, AcceptsOnlyTheBooksNumberForms)
{
    const struct
    {
        const char* text;
        bool ours;
    } cases[] = {
        {"IKT-0000001-0000001-24", true},
        {"ŐSZ-0001234-0000002-", true},
        {"-0000007-0000001-ki", true},
        {"IKT-0000001-0000001-25", false},  // another suffix
        {"IKT-000001-0000001-24", false},   // six digits
        {"IKT-0000001-0000001-24 ", false}, // trailing blank
        {"XIKT-0000001-0000001-24", false},
        {"ikt-0000001-0000001-24", false}, // letter case counts
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(officeForms().accept(c.text).has_value(), c.ours) << c.text;
    // Prefix and suffix are taken literally, never as a pattern.
    const labels::PayloadForm dotted(
        {{QStringLiteral("B"), QStringLiteral("A.B"), QStringLiteral("(x)"), false}});
    EXPECT_TRUE(dotted.accept("A.B-0000001-0000001-(x)"));
    EXPECT_FALSE(dotted.accept("AXB-0000001-0000001-(x)"));
    EXPECT_EQ(officeForms().booksOf(QStringLiteral("-0000007-0000001-ki")).size(), 1u);
}

TEST(LabelSheetSettingsTest, RefusesSheetsThatDoNotFit)
{
    labels::LabelSheetSettings settings;
    EXPECT_TRUE(settings.problem().isEmpty());
    settings.columns = 4; // 4 × 70 mm on a 210 mm sheet
    EXPECT_FALSE(settings.problem().isEmpty());
    settings = {};
    settings.firstFree = 25;
    EXPECT_FALSE(settings.problem().isEmpty());
}

// Support staff print a started sheet and read it back, as the program does.
TEST_F(LabelSheetTest, ToolPrintsAStartedSheetAndReadsItBack)
{
    const QString pdf = path(QStringLiteral("run.pdf"));
    const QStringList numbers = {QStringLiteral("IKT-0000100-0000001-24"),
                                 QStringLiteral("IKT-0000101-0000001-24"),
                                 QStringLiteral("IKT-0000102-0000001-24")};
    EXPECT_TRUE(outside::run(QStringLiteral(PARVELA_TABLES),
                             QStringList{QStringLiteral("labels"), pdf} + numbers +
                                 QStringList{QStringLiteral("--first"), QStringLiteral("23")}));
    const std::optional<QString> read =
        outside::run(QStringLiteral(PARVELA_TABLES), {QStringLiteral("read-labels"), pdf});
    ASSERT_TRUE(read);
    const QStringList lines = read->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    QStringList first = lines[0].split(QLatin1Char('\t'));
    ASSERT_GE(first.size(), 2);
    EXPECT_EQ(first.mid(0, 2), (QStringList{pdf, QStringLiteral("1")}));
    EXPECT_EQ(sorted(first.mid(2)), numbers.mid(0, 2));
    EXPECT_EQ(lines[1], QStringList({pdf, QStringLiteral("2"), numbers[2]}).join(QLatin1Char('\t')));
}

} // namespace
