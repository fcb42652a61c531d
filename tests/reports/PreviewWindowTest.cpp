#include "PdfText.h"

#include "reports/PageView.h"
#include "reports/PreviewWindow.h"
#include "reports/ReportLayout.h"
#include "reports/ValueReportSource.h"

#include "ui/services/ScriptedServices.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using reports::ReportBand;
using reports::ReportItem;

class PreviewWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui::setServices(&m_services);
        QStringList memo;
        for (int i = 1; i <= 250; ++i)
            memo << QStringLiteral("bekezdés %1").arg(i);
        m_report.title = "Előnézet próba";
        m_report.block = {
            {ReportBand::Kind::Memo, {{{ReportItem::Kind::Label, "Leírás:", {}, 0, 0}}}, "LEIR", 0, {}}};
        m_source = std::make_unique<reports::ValueReportSource>(
            QHash<QString, QString>{{QStringLiteral("LEIR"), memo.join('\n')}});
        m_layout =
            std::make_unique<reports::ReportLayout>(m_report, *m_source, QStringLiteral("2026.12.15 09:30"));
        ASSERT_GE(m_layout->pageCount(), 4);
    }
    void TearDown() override { ui::setServices(nullptr); }

    // Shows the preview and runs inside() while it is up; then closes it with its own button.
    void preview(const std::function<void(reports::PreviewWindow&)>& inside)
    {
        reports::PreviewWindow window(m_printer);
        QTimer::singleShot(0, [&] {
            inside(window);
            window.closeButton()->click();
        });
        window.preview(*m_layout);
        EXPECT_FALSE(window.isVisible());
    }

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    QPrinter m_printer;
    reports::ReportDescription m_report;
    std::unique_ptr<reports::ValueReportSource> m_source;
    std::unique_ptr<reports::ReportLayout> m_layout;
};

TEST_F(PreviewWindowTest, NavigatesPagesAndZooms)
{
    const int pages = m_layout->pageCount();
    preview([&](reports::PreviewWindow& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Előnézet próba"));
        EXPECT_EQ(w.pageCountLabel()->text(), QStringLiteral("/ %1").arg(pages));
        EXPECT_EQ(w.pageBox()->value(), 1);
        EXPECT_FALSE(w.priorButton()->isEnabled());
        w.lastButton()->click();
        EXPECT_EQ(w.pageBox()->value(), pages);
        EXPECT_EQ(w.pageView()->currentPage(), pages - 1);
        EXPECT_FALSE(w.nextButton()->isEnabled());
        w.priorButton()->click();
        EXPECT_EQ(w.pageBox()->value(), pages - 1);
        w.pageBox()->setValue(2);
        EXPECT_EQ(w.pageView()->currentPage(), 1);

        // Whole page is smaller than page width; a percentage is that share of real size. The page
        // shown stays the same.
        const double fitWidth = w.pageView()->scale();
        w.zoomBox()->setCurrentIndex(w.zoomBox()->findText(QStringLiteral("Teljes oldal")));
        EXPECT_LT(w.pageView()->scale(), fitWidth);
        w.zoomBox()->setCurrentIndex(w.zoomBox()->findText(QStringLiteral("200%")));
        EXPECT_NEAR(w.pageView()->scale(), 2.0 * w.pageView()->logicalDpiX() / 254.0, 1e-9);
        EXPECT_EQ(w.pageView()->currentPage(), 1);
        EXPECT_EQ(w.pageBox()->value(), 2);
        w.firstButton()->click();
        EXPECT_EQ(w.pageBox()->value(), 1);
    });
}

// "Mentés PDF-be" asks for a file name in the save dialog (".pdf" added when missing); "Nyomtatás"
// goes through the print dialog; cancelling either does nothing.
TEST_F(PreviewWindowTest, SavesAndPrintsThroughTheServices)
{
    const QString saved = m_dir.filePath(QStringLiteral("mentett"));
    const QString printed = m_dir.filePath(QStringLiteral("nyomtatott.pdf"));
    preview([&](reports::PreviewWindow& w) {
        EXPECT_FALSE(w.saveAsPdf());
        EXPECT_FALSE(w.print());
        m_services.queueFileName(saved);
        w.saveButton()->click();
        m_services.queuePrintToFile(printed);
        w.printButton()->click();
    });
    const auto shown = m_services.shown();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].kind, ui::ScriptedServices::Kind::SaveFile);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Mentés PDF-be"));
    EXPECT_EQ(shown[1].kind, ui::ScriptedServices::Kind::Print);
    EXPECT_EQ(shown[1].caption, QStringLiteral("Nyomtatás"));
    EXPECT_EQ(m_services.lastPrintPageCount(), m_layout->pageCount()) << "no page range beyond the document";
    EXPECT_TRUE(m_services.boxes().isEmpty());
    for (const QString& path : {saved + QStringLiteral(".pdf"), printed}) {
        SCOPED_TRACE(path.toStdString());
        const QStringList pages = pdfPages(path);
        ASSERT_EQ(pages.size(), m_layout->pageCount());
        EXPECT_TRUE(pages.last().contains(QStringLiteral("bekezdés 250")));
        EXPECT_TRUE(pages.last().contains(QStringLiteral("%1. oldal").arg(pages.size())));
    }
}

TEST_F(PreviewWindowTest, UnwritablePdfIsReported)
{
    preview([&](reports::PreviewWindow& w) {
        m_services.queueFileName(m_dir.filePath(QStringLiteral("nincs/ilyen/mappa/lista.pdf")));
        EXPECT_FALSE(w.saveAsPdf());
    });
    ASSERT_EQ(m_services.boxes().size(), 1);
    EXPECT_EQ(m_services.boxes().front().caption, QStringLiteral("Hiba történt:"));
    EXPECT_TRUE(m_services.boxes().front().text.startsWith(QStringLiteral("A PDF állomány nem írható:")));
}

} // namespace
