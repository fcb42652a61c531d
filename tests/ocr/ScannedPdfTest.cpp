#include "OcrTestSupport.h"

#include "TestDevice.h"
#include "scan/PdfDocumentWriter.h"
#include "scan/ScannerSession.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A page from SANE's test scanner goes through recognition into the document with its text layer.
// The test device draws a grid and no writing (the engine takes at most a grid corner or two for
// letters), so that recognised words come back through pdftotext is shown with images of letters
// (SearchablePdfTest); here the layer must be there and the document sound.
TEST(ScannedPdfTest, APageFromTheTestScannerIsWrittenWithItsTextLayer)
{
    scan::ScannerSession session;
    ASSERT_EQ(session.open(testdevice::name), QString());
    scan::ScanSettings settings;
    settings.color = scan::ScanSettings::Color::Gray;
    settings.dpi = 100;
    settings.areaMm = QRectF(0, 0, 100, 100);
    ASSERT_EQ(session.apply(settings), QString());
    QList<scan::ScanPage> pages;
    session.acquire(false, [&pages](const scan::ScanPage& page) { pages << page; });
    ASSERT_EQ(pages.size(), 1) << session.message().toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rács.pdf"));
    scan::PdfDocumentWriter::Recognition recognition;
    ASSERT_EQ(scan::PdfDocumentWriter::write(pages, pdf, scan::PdfSettings(), {}, &recognition), QString());
    EXPECT_TRUE(recognition.pagesWithoutText.isEmpty()) << recognition.problem.toStdString();
    EXPECT_EQ(ocrtest::run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    EXPECT_TRUE(
        ocrtest::run(QStringLiteral("pdffonts"), {pdf}).output.contains(QStringLiteral("GlyphLessFont")));
    EXPECT_EQ(ocrtest::run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).exitCode, 0);
}
