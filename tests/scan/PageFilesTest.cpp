/*
 * Tests for the page transforms, the image-file writer and the PDF writer, each checked on pages
 * built in memory and, where it counts, against what outside tools read back from the written
 * files. The page helper paints black rectangles on a white RGB32 image and converts it to the
 * requested mono, gray or color format, so one drawing serves all three formats. isBlack reads a
 * single pixel, so each test probes a few points inside and outside the painted shapes rather than
 * comparing whole images. The PDF tests read pdfinfo output through the pdfinfo and field helpers
 * and use qpdf and pdfimages for structure, encryption and image checks.
 */
#include "TestDevice.h"

#include "scan/ImageFileWriter.h"
#include "scan/PageOperations.h"
#include "scan/PdfDocumentWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using scan::ImageFileWriter;
using scan::PageOperations;
using scan::ScanPage;
using testdevice::pixel;

namespace {

// A white page of the given kind with black rectangles painted on it.
ScanPage page(ScanPage::Format format, int width, int height, const QList<QRect>& black, int dpi = 100)
{
    // A white canvas with black fills gives ThresholdDither a clean split for the mono conversion.
    // The painter must be ended before the image is converted.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const QRect& r : black)
        painter.fillRect(r, Qt::black);
    painter.end();
    // Each enum value returns its own conversion. The empty page after the switch is reached only
    // if the format is outside the three listed.
    switch (format) {
    case ScanPage::Format::Mono:
        return ScanPage::fromImage(image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither), dpi);
    case ScanPage::Format::Gray:
        return ScanPage::fromImage(image.convertToFormat(QImage::Format_Grayscale8), dpi);
    case ScanPage::Format::Color:
        return ScanPage::fromImage(image.convertToFormat(QImage::Format_RGB888), dpi);
    }
    return {};
}

// Every page test loops over these three formats, so each operation is checked on 1-bit, 8-bit
// gray and 24-bit color data.
const ScanPage::Format allFormats[] = {ScanPage::Format::Mono, ScanPage::Format::Gray,
                                       ScanPage::Format::Color};

bool isBlack(const ScanPage& p, int x, int y)
{
    // A pixel value below 64 counts as black. A white area reads well above it, so a mark that was
    // blurred or partly cleared still fails the black probe.
    return pixel(p, x, y) < 64;
}

} // namespace

TEST(PageOperationsTest, RotationTurnsClockwiseAndSwapsTheSidesOnQuarterTurns)
{
    struct Case
    {
        int degrees;
        QSize size;
        // The 40x20 page has a 3x3 mark at the top left. A clockwise turn maps (x, y) to (H-1-y,
        // x), so 90 degrees gives (19-1, 1) = (18, 1). Likewise 180 gives (38, 18) and 270 gives
        // (1, 38), with the sides swapped on 90 and 270.
        QPoint mark; // where the mark from the top left corner goes
    };
    const Case cases[] = {
        {0, {40, 20}, {1, 1}}, {90, {20, 40}, {18, 1}}, {180, {40, 20}, {38, 18}}, {270, {20, 40}, {1, 38}}};
    for (ScanPage::Format format : allFormats) {
        const ScanPage original = page(format, 40, 20, {QRect(0, 0, 3, 3)});
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << int(format) << " " << c.degrees);
            const std::optional<ScanPage> turned = PageOperations::rotate(original, c.degrees);
            ASSERT_TRUE(turned);
            EXPECT_EQ(turned->format(), format);
            EXPECT_EQ(QSize(turned->width(), turned->height()), c.size);
            EXPECT_TRUE(isBlack(*turned, c.mark.x(), c.mark.y()));
            // The centre is far from the mark, so it must stay white. This catches a turn that
            // darkens or smears the whole page.
            EXPECT_FALSE(isBlack(*turned, c.size.width() / 2, c.size.height() / 2));
        }
    }
    // An angle that is not a quarter turn yields no page and leaves a text for lastError.
    EXPECT_FALSE(PageOperations::rotate(page(ScanPage::Format::Gray, 4, 4, {}), 45));
    EXPECT_FALSE(PageOperations::lastError().isEmpty());
}

TEST(PageOperationsTest, BorderRemovalWhitensTheDarkFrameAndKeepsTheContent)
{
    for (ScanPage::Format format : allFormats) {
        SCOPED_TRACE(int(format));
        // The frame is 5 pixels deep at the top and bottom and 6 wide at the sides, drawn around a
        // 10x10 block at (40,30). The probes below sit inside each band and in a corner. The block
        // is probed at its centre, (45,35).
        const ScanPage framed = page(format, 100, 80,
                                     {QRect(0, 0, 100, 5), QRect(0, 75, 100, 5), QRect(0, 0, 6, 80),
                                      QRect(94, 0, 6, 80), QRect(40, 30, 10, 10)});
        const std::optional<ScanPage> cleaned = PageOperations::removeBorder(framed);
        ASSERT_TRUE(cleaned);
        // Border removal whitens the frame in place rather than cropping, so the size stays
        // 100x80.
        EXPECT_EQ(QSize(cleaned->width(), cleaned->height()), QSize(100, 80));
        for (const QPoint& edge : {QPoint(0, 0), QPoint(50, 2), QPoint(2, 40), QPoint(97, 77)})
            EXPECT_FALSE(isBlack(*cleaned, edge.x(), edge.y())) << edge.x() << "," << edge.y();
        EXPECT_TRUE(isBlack(*cleaned, 45, 35));
    }
}

TEST(PageOperationsTest, NoiseReductionRemovesSpecksAndKeepsShapes)
{
    for (ScanPage::Format format : allFormats) {
        SCOPED_TRACE(int(format));
        // A 1x1 speck and a 2x1 speck must vanish. The 20x20 square spanning 25..45 must survive,
        // probed at its centre (35,35).
        const ScanPage noisy =
            page(format, 60, 60, {QRect(10, 10, 1, 1), QRect(50, 12, 2, 1), QRect(25, 25, 20, 20)});
        const std::optional<ScanPage> cleaned = PageOperations::reduceNoise(noisy);
        ASSERT_TRUE(cleaned);
        EXPECT_FALSE(isBlack(*cleaned, 10, 10));
        EXPECT_FALSE(isBlack(*cleaned, 50, 12));
        EXPECT_TRUE(isBlack(*cleaned, 35, 35));
    }
}

TEST(ImageFileWriterTest, WritesFilesOtherProgramsReadAtTheRightSize)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        ScanPage::Format format;
        const char* magick;
    };
    // Each case pairs a file name with the format name identify should report. A mono page is
    // still written as JPEG, and the upper-case .TIFF extension still maps to TIFF.
    const Case cases[] = {
        {"gray.jpg", ScanPage::Format::Gray, "JPEG"},  {"color.jpg", ScanPage::Format::Color, "JPEG"},
        {"mono.jpg", ScanPage::Format::Mono, "JPEG"},  {"gray.bmp", ScanPage::Format::Gray, "BMP3"},
        {"mono.tif", ScanPage::Format::Mono, "TIFF"},  {"color.tif", ScanPage::Format::Color, "TIFF"},
        {"GRAY.TIFF", ScanPage::Format::Gray, "TIFF"}, {"color.bmp", ScanPage::Format::Color, "BMP3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        const std::optional<ImageFileWriter::Type> type = ImageFileWriter::typeOf(path);
        ASSERT_TRUE(type);
        // The page is 123x77 with a block at 10..50 by 10..30. The read-back probes (20,15) inside
        // it and (100,60) outside it.
        const ScanPage written = page(c.format, 123, 77, {QRect(10, 10, 40, 20)}, 150);
        // An empty string from write means success. Any other text is the error.
        ASSERT_EQ(ImageFileWriter::write(written, path, *type), QString());
        const testdevice::Run identify = testdevice::run(
            QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), path});
        EXPECT_EQ(identify.exitCode, 0) << identify.output.toStdString();
        // The "%m %w %h" format makes identify print only the format name, width and height, so
        // the output can be compared as one line.
        EXPECT_EQ(identify.output.trimmed(), QStringLiteral("%1 123 77").arg(QLatin1String(c.magick)));
        // The black block is still where it was.
        const QImage back(path);
        ASSERT_FALSE(back.isNull());
        EXPECT_LT(qGray(back.pixel(20, 15)), 64);
        EXPECT_GT(qGray(back.pixel(100, 60)), 192);
    }
    // Only the supported extensions are recognised: PNG and a name without an extension get no
    // type.
    EXPECT_FALSE(ImageFileWriter::typeOf(QStringLiteral("scan.png")));
    EXPECT_FALSE(ImageFileWriter::typeOf(QStringLiteral("scan")));
}

TEST(ImageFileWriterTest, NumberedNamesAndFailedWrites)
{
    // The number goes before the last extension of the file name. Dots in the directory are
    // ignored, and only the final ".tif" is split off from "scan.x.tif".
    EXPECT_EQ(ImageFileWriter::numberedName(QStringLiteral("/a/report.jpg"), 2),
              QStringLiteral("/a/report_2.jpg"));
    EXPECT_EQ(ImageFileWriter::numberedName(QStringLiteral("/a.b/scan.x.tif"), 10),
              QStringLiteral("/a.b/scan.x_10.tif"));
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nowhere/scan.jpg"));
    // Writing into a directory that does not exist must return an error and leave no file behind.
    EXPECT_FALSE(
        ImageFileWriter::write(page(ScanPage::Format::Gray, 8, 8, {}), missing, ImageFileWriter::Type::Jpeg)
            .isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

namespace {

// The extra arguments go before the path. A non-zero exit is recorded as a test failure, but the
// output is still returned for the caller to inspect.
QString pdfinfo(const QString& path, const QStringList& extra = {})
{
    const testdevice::Run info = testdevice::run(QStringLiteral("pdfinfo"), extra + QStringList{path});
    EXPECT_EQ(info.exitCode, 0) << info.output.toStdString();
    return info.output;
}

// Returns the trimmed text after "Name:" on the first line that starts with it, or an empty string
// if no line does.
QString field(const QString& info, const QString& name)
{
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(name + QLatin1Char(':'))) return line.mid(name.size() + 1).trimmed();
    return {};
}

} // namespace

TEST(PdfDocumentWriterTest, OnePagePerImageWithTheDocumentInformationAndPaper)
{
    QTemporaryDir dir;
    // Three pages in three formats and sizes. Progress and the image count must cover every one of
    // them.
    const QList<ScanPage> pages{page(ScanPage::Format::Gray, 827, 1169, {QRect(0, 0, 100, 100)}),
                                page(ScanPage::Format::Color, 400, 300, {}),
                                page(ScanPage::Format::Mono, 200, 200, {QRect(5, 5, 50, 50)})};
    struct Case
    {
        const char* paper;
        bool landscape;
        const char* size;
    };
    // A4 is 210x297 mm, and 210/25.4*72 gives 595.276 points. Letter is 8.5x11 inches, which is
    // 612x792. Lower-case "a4" and upper-case "LETTER" show that paper names are matched
    // regardless of case, and landscape swaps width and height.
    const Case cases[] = {{"A4", false, "595.276 x 841.89 pts (A4)"},
                          {"a4", true, "841.89 x 595.276 pts (A4)"},
                          {"LETTER", false, "612 x 792 pts (letter)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        const QString path = dir.filePath(QStringLiteral("doc.pdf"));
        scan::PdfSettings settings;
        settings.title = QStringLiteral("Árvíztűrő tükörfúrógép");
        // The surrounding spaces are meant to be stripped: pdfinfo must report the author trimmed.
        settings.author = QStringLiteral("  Kovács Ödön ");
        settings.subject = QStringLiteral("Beadvány");
        settings.keywords = QStringLiteral("szkennelt, iktatás");
        settings.paper = QString::fromLatin1(c.paper);
        settings.landscape = c.landscape;
        QList<int> progress;
        ASSERT_EQ(scan::PdfDocumentWriter::write(pages, path, settings,
                                                 [&progress](int done) { progress << done; }),
                  QString());
        // The callback receives the count of finished pages after each one, so three pages give
        // exactly 1, 2, 3.
        EXPECT_EQ(progress, (QList<int>{1, 2, 3}));
        const testdevice::Run check =
            testdevice::run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        const QString info = pdfinfo(path);
        EXPECT_EQ(field(info, QStringLiteral("Title")), settings.title);
        EXPECT_EQ(field(info, QStringLiteral("Author")), QStringLiteral("Kovács Ödön"));
        EXPECT_EQ(field(info, QStringLiteral("Subject")), settings.subject);
        EXPECT_EQ(field(info, QStringLiteral("Keywords")), settings.keywords);
        EXPECT_EQ(field(info, QStringLiteral("Pages")), QStringLiteral("3"));
        EXPECT_EQ(field(info, QStringLiteral("Page size")), QString::fromLatin1(c.size));
        EXPECT_EQ(field(info, QStringLiteral("Encrypted")), QStringLiteral("no"));
        // Every page carries its scanned picture as a JPEG image.
        const testdevice::Run images =
            testdevice::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
        // pdfimages -list prints one row per image with its encoding. Three " jpeg " matches mean
        // every page, including the mono one, was embedded as JPEG.
        EXPECT_EQ(images.output.count(QStringLiteral(" jpeg ")), 3) << images.output.toStdString();
    }
}

TEST(PdfDocumentWriterTest, PasswordProtectsWithAes256AndAllowsEverythingOnceOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secret.pdf"));
    scan::PdfSettings settings;
    settings.title = QStringLiteral("Titkos");
    settings.password = QStringLiteral("jelszó-42");
    ASSERT_EQ(scan::PdfDocumentWriter::write({page(ScanPage::Format::Gray, 50, 50, {})}, path, settings),
              QString());

    // qpdf --requires-password exits with 0 only when the file cannot be opened without a
    // password.
    EXPECT_EQ(testdevice::run(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), path}).exitCode,
              0);
    const QString password = QStringLiteral("--password=") + settings.password;
    const testdevice::Run encryption =
        testdevice::run(QStringLiteral("qpdf"), {password, QStringLiteral("--show-encryption"), path});
    EXPECT_EQ(encryption.exitCode, 0) << encryption.output.toStdString();
    // Security handler revision 6 is the AES-256 scheme of the PDF standard. The absence of ": not
    // allowed" in the listing means every permission is granted.
    EXPECT_TRUE(encryption.output.contains(QStringLiteral("R = 6"))) << encryption.output.toStdString();
    EXPECT_FALSE(encryption.output.contains(QStringLiteral(": not allowed")))
        << encryption.output.toStdString();
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    // Decrypting with the password must succeed, and the metadata must be readable afterwards.
    EXPECT_EQ(testdevice::run(QStringLiteral("qpdf"), {password, QStringLiteral("--decrypt"), path, plain})
                  .exitCode,
              0);
    EXPECT_EQ(field(pdfinfo(plain), QStringLiteral("Title")), settings.title);
    // The password is not anywhere in the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(settings.password.toUtf8()));
}

TEST(PdfDocumentWriterTest, FailuresAreReportedAndWriteNothing)
{
    QTemporaryDir dir;
    const QList<ScanPage> pages{page(ScanPage::Format::Gray, 50, 50, {})};
    const QString missing = dir.filePath(QStringLiteral("nowhere/doc.pdf"));
    // Default settings with a path in a missing directory must produce an error and no file.
    EXPECT_FALSE(scan::PdfDocumentWriter::write(pages, missing, {}).isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    scan::PdfSettings settings;
    // An unknown paper name must fail before anything is written. The final check finds the
    // directory empty, so no partial or temporary file remains.
    settings.paper = QStringLiteral("B12");
    EXPECT_FALSE(scan::PdfDocumentWriter::write(pages, path, settings).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
