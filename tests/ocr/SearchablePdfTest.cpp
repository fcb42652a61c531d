#include "LetterFixture.h"
#include "OcrTestSupport.h"

#include "OcrCommand.h"
#include "scan/PdfDialog.h"
#include "scan/PdfDocumentWriter.h"
#include "scan/ScannedPages.h"
#include "ui/services/ScriptedServices.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Where pdftotext puts a word: its box in points from the page's top left.
std::optional<QRectF> wordBox(const QString& pdf, const QString& word)
{
    const QString html =
        ocrtest::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).output;
    const QRegularExpression pattern(
        QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">%1</word>")
            .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch()) return std::nullopt;
    return QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                  QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
}

class SearchablePdfTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
};

} // namespace

// The companion tool turns image files into one document; its text comes back from pdftotext with
// the accents, dates and registration numbers, and lies where the skewed image shows the words.
TEST_F(SearchablePdfTest, ImageFilesBecomeADocumentWhoseTextPdftotextGivesBack)
{
    const QList<letters::Letter> fixture = letters::all();
    const QString png = m_dir.filePath(QStringLiteral("level.png"));
    const QString jpeg = m_dir.filePath(QStringLiteral("számla.jpg"));
    ASSERT_TRUE(letters::render(fixture[0]).save(png));
    ASSERT_TRUE(letters::render(fixture[1]).save(jpeg, nullptr, 90));
    const QString pdf = m_dir.filePath(QStringLiteral("kereshető.pdf"));
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(OcrCommand::run({pdf.toStdString(), png.toStdString(), jpeg.toStdString()}, out, err), 0)
        << err.str();
    EXPECT_NE(out.str().find("2 page(s), 2 with text"), std::string::npos) << out.str();

    const QString text = ocrtest::pdfText(pdf);
    for (const char* expected : {"Iktatószám: KH/1234-5/2026", "2026.03.15", "árvíztűrő tükörfúrógép",
                                 "Győri Zsuzsanna", "ÁRVÍZTŰRŐ", "06-09-012345", "Űrsula"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(ocrtest::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                    .output.contains(QStringLiteral("image    2480  3508  gray")));

    // The layer was recognised on the straightened image and turned back: each word's box starts at
    // the word as drawn (1.5 degrees clockwise about the page's centre), 300 dpi pixels to points.
    QFont font(fixture[0].family);
    font.setPointSize(fixture[0].pointSize);
    QImage reference(1, 1, QImage::Format_RGB32);
    reference.setDotsPerMeterX(int(300 / 0.0254 + 0.5));
    reference.setDotsPerMeterY(int(300 / 0.0254 + 0.5));
    const QFontMetricsF metrics(font, &reference);
    QTransform skew;
    skew.translate(1240, 1754);
    skew.rotate(1.5);
    skew.translate(-1240, -1754);
    const double line = metrics.lineSpacing() * 1.2;
    const struct
    {
        const char* word;
        int line;
    } words[] = {{"Budapesti", 0}, {"Üdvözlettel:", 14}};
    for (const auto& [word, lineIndex] : words) {
        SCOPED_TRACE(word);
        const std::optional<QRectF> box = wordBox(pdf, QString::fromUtf8(word));
        ASSERT_TRUE(box.has_value());
        const double baseline = 295 + metrics.ascent() + lineIndex * line;
        // The word's start, half an x-height above its baseline.
        const QPointF drawn = skew.map(QPointF(295, baseline - metrics.xHeight() / 2)) * (72.0 / 300.0);
        EXPECT_NEAR(box->left(), drawn.x(), 2.0);
        EXPECT_NEAR(box->center().y(), drawn.y(), 4.0);
    }
}

// The scanning dialog's PDF settings: recognition is on by default, runs behind the progress
// window, and its layer survives the password; switched off, the document holds no text.
TEST_F(SearchablePdfTest, ThePdfDialogRecognisesUnlessSwitchedOff)
{
    ui::ScriptedServices services;
    ui::setServices(&services);
    scan::ScannedPages pages;
    pages.add(scan::ScanPage::fromImage(letters::render(letters::all()[2]), 300));
    scan::PdfDialog dialog(pages);
    QCheckBox* recognize = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox_Ocr"));
    ASSERT_NE(recognize, nullptr);
    EXPECT_EQ(recognize->text(), QStringLiteral("Szövegfelismerés (OCR)"));

    const QString withText = m_dir.filePath(QStringLiteral("végzés.pdf"));
    dialog.prepare(withText);
    EXPECT_TRUE(recognize->isChecked());
    dialog.findChild<QLineEdit*>(QStringLiteral("Edit5"))->setText(QStringLiteral("titok"));
    dialog.findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(QStringLiteral("titok"));
    ASSERT_TRUE(dialog.create());
    const QString text = ocrtest::pdfText(withText, {QStringLiteral("-upw"), QStringLiteral("titok")});
    EXPECT_TRUE(text.contains(QStringLiteral("Ügyszám: 3.P.20.512/2026/4."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fűzfa Ödönnek"))) << text.toStdString();

    const QString imageOnly = m_dir.filePath(QStringLiteral("kép.pdf"));
    dialog.prepare(imageOnly);
    recognize->setChecked(false);
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(ocrtest::pdfText(imageOnly).trimmed(), QString());
    EXPECT_TRUE(services.shown().isEmpty());
    ui::setServices(nullptr);
}
