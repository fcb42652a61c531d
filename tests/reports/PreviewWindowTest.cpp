/*
 * Tests the report preview window. SetUp builds a small memo report of at least four pages, and
 * makeLongReport builds a report of several hundred pages from CountingSource. preview() queues
 * the test body with a zero-delay timer, so the body runs from the event loop that
 * window.preview() turns while the window is up; the body then clicks the close button. The tests
 * press the window's buttons, answer its file, print and message dialogs in advance through
 * ScriptedServices, and read back the written PDFs with pdftotext and pdfinfo. watchProgress polls
 * for a visible progress dialog during long runs, so a test can read it or cancel it.
 */
#include "PdfText.h"

#include "reports/PageView.h"
#include "reports/PreviewWindow.h"
#include "reports/ReportLayout.h"
#include "reports/ValueReportSource.h"

#include "ui/RunStatus.h"
#include "ui/WorkProgressDialog.h"
#include "ui/services/ChooserFolders.h"
#include "ui/services/ScriptedServices.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using reports::ReportBand;
using reports::ReportItem;

// Records that print "sor N": enough of them make a report whose writing takes a while.
class CountingSource : public reports::ReportSource
{
public:
    // The source reports exactly count records, numbered from 0.
    explicit CountingSource(int64_t count) : m_count(count) {}
    int64_t recordCount() const override { return m_count; }
    // Ignores the field name, so every field of record N prints the same text. Numbering starts at
    // one: record 0 prints "sor 1", and the last of LongRecords records prints "sor 45000".
    QString text(int64_t record, const std::string&) const override
    {
        return QStringLiteral("sor %1").arg(record + 1);
    }
    // No record has detail rows, so detailText is never needed for content.
    int detailCount(int64_t, int) const override { return 0; }
    QString detailText(int64_t, int, int, const std::string&) const override { return {}; }

private:
    int64_t m_count;
};

// Reads one 1-based page, chosen with -f and -l, without -layout. This keeps the text of a file
// with hundreds of pages small. The exit code is not checked: a failed run returns whatever was
// written to standard output, and the caller's contains() check then fails.
QString lastPageText(const QString& path, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PreviewWindowTest : public ::testing::Test
{
protected:
    // Runs before each test. Services are installed before any window exists, and remembered
    // chooser folders are cleared, because SaveChooserStartsWhereTheClerkWorks expects the first
    // save to start in the documents folder.
    void SetUp() override
    {
        ui::setServices(&m_services);
        ui::ChooserFolders::forgetAll();
        QStringList memo;
        // 250 memo lines make the memo flow over several pages. The ASSERT below requires at least
        // four, so first, prior, next and last each lead to a different page.
        for (int i = 1; i <= 250; ++i)
            memo << QStringLiteral("bekezdés %1").arg(i);
        m_report.title = "Előnézet próba";
        m_report.block = {
            {ReportBand::Kind::Memo, {{{ReportItem::Kind::Label, "Leírás:", {}, 0, 0}}}, "LEIR", 0, {}}};
        m_source = std::make_unique<reports::ValueReportSource>(
            QHash<QString, QString>{{QStringLiteral("LEIR"), memo.join('\n')}});
        // m_report and m_source are declared before m_layout, so they are destroyed after it.
        m_layout =
            std::make_unique<reports::ReportLayout>(m_report, *m_source, QStringLiteral("2026.12.15 09:30"));
        ASSERT_GE(m_layout->pageCount(), 4);
    }
    void TearDown() override
    {
        // Drops the storage-area provider, because a test installs one that captures a local
        // variable. The services pointer is cleared before m_services is destroyed.
        ui::ChooserFolders::setStorageArea({});
        ui::ChooserFolders::forgetAll();
        ui::setServices(nullptr);
    }

    // Shows the preview of layout (the small one when none) and runs inside() while it is up; then
    // closes it with its own button.
    void preview(const std::function<void(reports::PreviewWindow&)>& inside,
                 const reports::ReportLayout* layout = nullptr)
    {
        reports::PreviewWindow window(m_printer);
        // The zero-delay timer fires only once events are processed, which happens inside
        // window.preview(). So inside() always sees the window already shown, and the close click
        // afterwards ends the preview.
        QTimer::singleShot(0, [&] {
            inside(window);
            window.closeButton()->click();
        });
        window.preview(layout ? *layout : *m_layout);
        // Fails the test if closing did not hide the window, or if preview() returned while the
        // window was still showing.
        EXPECT_FALSE(window.isVisible());
    }

    // A report of many hundred pages.
    void makeLongReport()
    {
        m_longReport.title = "Hosszú lista";
        m_longReport.block = {{ReportBand::Kind::Line,
                               {{{ReportItem::Kind::Label, "Sor:", {}, 0, 0},
                                 {ReportItem::Kind::Field, nullptr, "SOR", 20, 0}}},
                               {},
                               0,
                               {}}};
        // Records follow one another without separation, so many records fit on a page. 45000
        // records still need more than 500 pages, which keeps the write running long enough for
        // the progress dialog to be caught midway.
        m_longReport.separateRecords = false;
        m_longSource = std::make_unique<CountingSource>(LongRecords);
        m_longLayout = std::make_unique<reports::ReportLayout>(m_longReport, *m_longSource,
                                                               QStringLiteral("2026.12.15 09:30"));
        ASSERT_GT(m_longLayout->pageCount(), 500);
    }

    // Calls seen(dialog) every few milliseconds while a progress window of w is up.
    static std::unique_ptr<QTimer> watchProgress(reports::PreviewWindow& w,
                                                 const std::function<void(ui::WorkProgressDialog&)>& seen)
    {
        // Ticks every 5 ms, but only while events are processed, for example while a save runs on
        // a worker thread. The caller owns the returned timer, and dropping it stops the polling.
        // The lambda holds w by reference, so the timer must not outlive the window.
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(5);
        QObject::connect(timer.get(), &QTimer::timeout, [&w, seen] {
            // findChild searches w's children, so only a progress dialog parented to this window
            // is seen.
            if (auto* dialog = w.findChild<ui::WorkProgressDialog*>(); dialog && dialog->isVisible())
                seen(*dialog);
        });
        timer->start();
        return timer;
    }

    static constexpr int64_t LongRecords = 45000;

    // Output files go into this temporary directory, which is removed with the fixture.
    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    QPrinter m_printer;
    reports::ReportDescription m_report;
    std::unique_ptr<reports::ValueReportSource> m_source;
    std::unique_ptr<reports::ReportLayout> m_layout;
    reports::ReportDescription m_longReport;
    std::unique_ptr<CountingSource> m_longSource;
    std::unique_ptr<reports::ReportLayout> m_longLayout;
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
        // The page box counts from one and PageView counts from zero, so the last of N pages is
        // box value N and view index N-1.
        EXPECT_EQ(w.pageView()->currentPage(), pages - 1);
        EXPECT_FALSE(w.nextButton()->isEnabled());
        w.priorButton()->click();
        EXPECT_EQ(w.pageBox()->value(), pages - 1);
        // Setting the box alone must move the view: box value 2 gives page index 1.
        w.pageBox()->setValue(2);
        EXPECT_EQ(w.pageView()->currentPage(), 1);

        // Whole page is smaller than page width; a percentage is that share of real size. The page
        // shown stays the same.
        const double fitWidth = w.pageView()->scale();
        w.zoomBox()->setCurrentIndex(w.zoomBox()->findText(QStringLiteral("Teljes oldal")));
        EXPECT_LT(w.pageView()->scale(), fitWidth);
        w.zoomBox()->setCurrentIndex(w.zoomBox()->findText(QStringLiteral("200%")));
        // At 200% the scale must be 2 × logical DPI / 254. At 96 DPI that is 2 × 96 / 254 ≈ 0.756.
        // The tolerance is only 1e-9, so the zoom must use exactly this formula.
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
    // No extension is given, so the window must add ".pdf". The expected message and the file
    // checks below use saved + ".pdf".
    const QString saved = m_dir.filePath(QStringLiteral("mentett"));
    const QString printed = m_dir.filePath(QStringLiteral("nyomtatott.pdf"));
    preview([&](reports::PreviewWindow& w) {
        // Both calls come before any answer is queued, so the scripted dialogs come back empty:
        // each call returns false, writes nothing and shows no message. These two dialogs are
        // shown[0] and shown[1].
        EXPECT_FALSE(w.saveAsPdf());
        EXPECT_FALSE(w.print());
        m_services.queueFileName(saved);
        w.saveButton()->click();
        m_services.queuePrintToFile(printed);
        w.printButton()->click();
    });
    const auto shown = m_services.shown();
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[0].kind, ui::ScriptedServices::Kind::SaveFile);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Mentés PDF-be"));
    EXPECT_EQ(shown[1].kind, ui::ScriptedServices::Kind::Print);
    EXPECT_EQ(shown[1].caption, QStringLiteral("Nyomtatás"));
    // The print dialog is offered exactly the layout's page count.
    EXPECT_EQ(m_services.lastPrintPageCount(), m_layout->pageCount()) << "no page range beyond the document";
    // Each finished file is announced by its name.
    const QList<ui::ScriptedServices::Shown> expected{
        {ui::ScriptedServices::Kind::Message, QStringLiteral("Mentés PDF-be"),
         QStringLiteral("A PDF állomány elkészült: %1")
             .arg(QDir::toNativeSeparators(saved + QStringLiteral(".pdf")))},
        {ui::ScriptedServices::Kind::Message, QStringLiteral("Nyomtatás"),
         QStringLiteral("A nyomtatás elkészült: %1").arg(QDir::toNativeSeparators(printed))}};
    EXPECT_EQ(m_services.boxes(), expected);
    // Both files must hold every page of the layout. The last page must show the memo's last line
    // and the page footer, whose number equals the page count, for example "4. oldal" for four
    // pages.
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
        // The folders in the path do not exist, so writing fails. Exactly one error box is
        // expected, with no success message.
        m_services.queueFileName(m_dir.filePath(QStringLiteral("nincs/ilyen/mappa/lista.pdf")));
        EXPECT_FALSE(w.saveAsPdf());
    });
    ASSERT_EQ(m_services.boxes().size(), 1);
    EXPECT_EQ(m_services.boxes().front().caption, QStringLiteral("Hiba történt:"));
    EXPECT_TRUE(m_services.boxes().front().text.startsWith(QStringLiteral("A PDF állomány nem írható:")));
}

// A long report is written on a worker thread: the window goes on handling events, the progress
// window counts the pages, and the finished file holds every page and is named in a message.
TEST_F(PreviewWindowTest, LongSaveShowsProgressWhileTheWindowStaysResponsive)
{
    makeLongReport();
    const int pages = m_longLayout->pageCount();
    const QString path = m_dir.filePath(QStringLiteral("hosszu.pdf"));
    bool midway = false;
    QString total;
    QString share;
    preview(
        [&](reports::PreviewWindow& w) {
            const auto watch = watchProgress(w, [&](ui::WorkProgressDialog& dialog) {
                const QProgressBar* bar = dialog.status()->bar();
                // Skips the ticks before the first page is counted and after the last one, so
                // midway records only a partly written state.
                if (bar->value() <= 0 || bar->value() >= bar->maximum()) return;
                midway = true;
                total = dialog.status()->counter(0)->text();
                share = dialog.status()->share()->text();
                // counter(1) must show the same page count as the bar, and counter(0) holds the
                // total read above.
                EXPECT_EQ(dialog.status()->counter(1)->text(), QString::number(bar->value()));
            });
            m_services.queueFileName(path);
            // saveAsPdf returns only after the run ends. By then the progress dialog must no
            // longer be a child of the window.
            EXPECT_TRUE(w.saveAsPdf());
            EXPECT_EQ(w.findChild<ui::WorkProgressDialog*>(), nullptr)
                << "the progress window goes with its run";
        },
        m_longLayout.get());
    EXPECT_TRUE(midway) << "the window handled events while the pages were written";
    EXPECT_EQ(total, QString::number(pages));
    EXPECT_TRUE(share.endsWith(QLatin1Char('%'))) << share.toStdString();
    // pdfinfo counts the pages without extracting the text of hundreds of pages. lastPageText then
    // reads only the last page, which must hold the last record.
    EXPECT_EQ(pdfPageCount(path), pages);
    EXPECT_TRUE(lastPageText(path, pages).contains(QStringLiteral("sor %1").arg(LongRecords)));
    ASSERT_EQ(m_services.boxes().size(), 1);
    EXPECT_EQ(m_services.boxes().front().text,
              QStringLiteral("A PDF állomány elkészült: %1").arg(QDir::toNativeSeparators(path)));
}

// "Mégse" stops the run and leaves no file: not the new one, no temporary one, and a file of the
// chosen name that was there before stays as it was. The same holds for printing into a file.
TEST_F(PreviewWindowTest, CancelLeavesNoHalfFile)
{
    makeLongReport();
    const QString fresh = m_dir.filePath(QStringLiteral("uj.pdf"));
    const QString old = m_dir.filePath(QStringLiteral("regi.pdf"));
    const QString printed = m_dir.filePath(QStringLiteral("nyomtatott.pdf"));
    {
        // An earlier file with known bytes checks that a cancelled overwrite leaves it untouched.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("korábbi lista");
    }
    int cancels = 0;
    preview(
        [&](reports::PreviewWindow& w) {
            const auto watch = watchProgress(w, [&](ui::WorkProgressDialog& dialog) {
                // Cancels only after some page has been written and while the button is enabled.
                // This way each run is stopped partway, not before it starts.
                if (dialog.status()->bar()->value() > 0 && dialog.cancelButton()->isEnabled()) {
                    ++cancels;
                    dialog.cancelButton()->click();
                }
            });
            m_services.queueFileName(fresh);
            EXPECT_FALSE(w.saveAsPdf());
            m_services.queueFileName(old);
            // Answers the overwrite question for the existing file. That question is the only box
            // the test expects afterwards.
            m_services.queueAnswer(true); // replace it
            EXPECT_FALSE(w.saveAsPdf());
            m_services.queuePrintToFile(printed);
            EXPECT_FALSE(w.print());
        },
        m_longLayout.get());
    // Three runs, two saves and one print to file, each cancelled; a count of three means the
    // watcher cancelled exactly once per run.
    EXPECT_EQ(cancels, 3);
    // QDir::Hidden is included so that a leftover hidden temporary file would also show up.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("regi.pdf")});
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("korábbi lista"));
    ASSERT_EQ(m_services.boxes().size(), 1) << "a stopped run is not reported";
    EXPECT_EQ(m_services.boxes().front().caption, QStringLiteral("Felülírás:"));
}

// The save chooser starts in the storage area when one is set, else in the documents folder, and
// once the clerk saved somewhere, there; printing into a file remembers its own folder.
TEST_F(PreviewWindowTest, SaveChooserStartsWhereTheClerkWorks)
{
    const QString area = m_dir.filePath(QStringLiteral("tarterulet"));
    const QString elsewhere = m_dir.filePath(QStringLiteral("masik"));
    const QString printFolder = m_dir.filePath(QStringLiteral("nyomtatas"));
    for (const QString& folder : {area, elsewhere, printFolder})
        ASSERT_TRUE(QDir().mkpath(folder));
    QString storageArea;
    // The provider returns the local storageArea, which is empty during the first save.
    ui::ChooserFolders::setStorageArea([&] { return storageArea; });
    preview([&](reports::PreviewWindow& w) {
        // No name is queued, so each of these saves is cancelled. The chooser only records its
        // start folder: the documents folder first, then the area once it is set.
        w.saveAsPdf();
        storageArea = area;
        w.saveAsPdf();
        m_services.queueFileName(QDir(elsewhere).filePath(QStringLiteral("lista.pdf")));
        // A successful save into another folder becomes the next start. That is why the fourth
        // chooser starts in elsewhere, ahead of the storage area.
        EXPECT_TRUE(w.saveAsPdf());
        w.saveAsPdf();
        m_services.queuePrintToFile(QDir(printFolder).filePath(QStringLiteral("lap.pdf")));
        EXPECT_TRUE(w.print());
    });
    QStringList starts;
    for (const auto& shown : m_services.shown())
        if (shown.kind == ui::ScriptedServices::Kind::SaveFile) starts << shown.text;
    EXPECT_EQ(starts, (QStringList{ui::ChooserFolders::documentsFolder(), area, area, elsewhere}));
    // Printing into a file remembers its folder under its own PrintFiles key, separate from the
    // save chooser's folder.
    EXPECT_EQ(ui::ChooserFolders::startFolder(QLatin1String(ui::ChooserFolders::PrintFiles)), printFolder);
}

} // namespace
