/*
 * Builds the preview dialog around a PageView and wires up its tool bar. Navigation buttons and
 * the page box go through showPage, and every page change comes back through pageChanged, which
 * syncs the box and enables the buttons. preview() attaches a layout for the length of a modal
 * exec. print() and saveAsPdf() ask for a target, then hand a writer to runOutput. runOutput
 * detaches the report's texts on this thread and runs the writer under a WorkProgressDialog,
 * sharing one OutputProgress for page counts and cancellation.
 */
#include "PreviewWindow.h"

#include "OutputProgress.h"
#include "PageView.h"
#include "PrintedPages.h"
#include "ReportLayout.h"
#include "ReportOutput.h"

#include "ui/BusyCursor.h"
#include "ui/CommandRow.h"
#include "ui/OverwriteQuestion.h"
#include "ui/WorkProgressDialog.h"
#include "ui/services/ChooserFolders.h"
#include "ui/services/Services.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {

struct ZoomChoice
{
    const char* text;
    PageView::Zoom zoom;
    int percent;
};

// The combo box row is used as an index into this array, so the items must be added in this order.
// The percentage texts come back from tr unchanged unless a translation exists.
const ZoomChoice zoomChoices[] = {
    {QT_TRANSLATE_NOOP("reports::PreviewWindow", "Oldalszélesség"), PageView::Zoom::FitWidth, 100},
    {QT_TRANSLATE_NOOP("reports::PreviewWindow", "Teljes oldal"), PageView::Zoom::WholePage, 100},
    {"50%", PageView::Zoom::Percent, 50},
    {"75%", PageView::Zoom::Percent, 75},
    {"100%", PageView::Zoom::Percent, 100},
    {"150%", PageView::Zoom::Percent, 150},
    {"200%", PageView::Zoom::Percent, 200},
};

} // namespace

PreviewWindow::PreviewWindow(QPrinter& printer, QWidget* parent) : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);

    const auto tool = [this](QStyle::StandardPixmap icon, const QString& tip, const char* name) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(tip);
        button->setAutoRaise(true);
        return button;
    };
    m_first = tool(QStyle::SP_MediaSkipBackward, tr("Első oldal"), "FirstPage");
    m_prior = tool(QStyle::SP_MediaSeekBackward, tr("Előző oldal"), "PriorPage");
    m_next = tool(QStyle::SP_MediaSeekForward, tr("Következő oldal"), "NextPage");
    m_last = tool(QStyle::SP_MediaSkipForward, tr("Utolsó oldal"), "LastPage");
    m_page = new QSpinBox(this);
    m_page->setObjectName(QStringLiteral("PageNumber"));
    m_page->setMinimum(1);
    // valueChanged fires only when editing ends, so typing 12 does not first jump to page 1.
    m_page->setKeyboardTracking(false);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("PageCount"));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("Zoom"));
    for (const ZoomChoice& choice : zoomChoices)
        m_zoom->addItem(tr(choice.text));
    m_print = ui::commandButton(tr("Nyomtatás"), "Print", this);
    m_print->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_save = ui::commandButton(tr("Mentés PDF-be"), "SavePdf", this);
    m_save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_close = ui::commandButton(tr("Bezárás"), "Close", this);
    m_view = new PageView(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_first);
    bar->addWidget(m_prior);
    bar->addWidget(new QLabel(tr("Oldal:"), this));
    bar->addWidget(m_page);
    bar->addWidget(m_count);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(tr("Nagyítás:"), this));
    bar->addWidget(m_zoom);
    bar->addStretch();
    bar->addWidget(m_print);
    bar->addWidget(m_save);
    bar->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    // The view clamps the request, so pressing this on the first page asks for page -1 and stays
    // on page 0.
    connect(m_prior, &QToolButton::clicked, this, [this] { showPage(m_view->currentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_view->currentPage() + 1); });
    connect(m_last, &QToolButton::clicked, this,
            [this] { showPage(m_layout ? m_layout->pageCount() - 1 : 0); });
    connect(m_page, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    connect(m_view, &PageView::currentPageChanged, this, &PreviewWindow::pageChanged);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &PreviewWindow::zoomChosen);
    connect(m_print, &QPushButton::clicked, this, &PreviewWindow::print);
    connect(m_save, &QPushButton::clicked, this, &PreviewWindow::saveAsPdf);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    resize(std::min(screen.width(), 1000), screen.height() * 9 / 10);
}

void PreviewWindow::preview(const PrintedPages& layout)
{
    m_layout = &layout;
    setWindowTitle(layout.title());
    // The box needs a maximum of at least 1, even for a report with no pages.
    m_page->setMaximum(std::max(1, layout.pageCount()));
    m_count->setText(tr("/ %1").arg(layout.pageCount()));
    m_view->setLayout(&layout);
    pageChanged(0);
    exec();
    // The layout only has to live for this call, so neither the view nor the window keeps its
    // pointer after exec returns.
    m_view->setLayout(nullptr);
    m_layout = nullptr;
}

void PreviewWindow::showPage(int page)
{
    m_view->showPage(page);
    // The view emits only when its scroll value changes. A clamped request that leaves it in place
    // would otherwise leave the box showing the number that was asked for.
    pageChanged(m_view->currentPage());
}

void PreviewWindow::pageChanged(int page)
{
    // Blocking valueChanged keeps setting the box from calling showPage back.
    const QSignalBlocker block(m_page);
    m_page->setValue(page + 1);
    // With 10 pages last is 9: page 0 disables First and Prior, and page 9 disables Next and Last.
    // A report with no pages gives -1, so all four buttons are off.
    const int last = m_layout ? m_layout->pageCount() - 1 : 0;
    m_first->setEnabled(page > 0);
    m_prior->setEnabled(page > 0);
    m_next->setEnabled(page < last);
    m_last->setEnabled(page < last);
}

void PreviewWindow::zoomChosen(int index)
{
    // The combo box reports -1 when it has no current item.
    if (index < 0 || index >= int(std::size(zoomChoices))) return;
    m_view->setZoom(zoomChoices[index].zoom, zoomChoices[index].percent);
    pageChanged(m_view->currentPage());
}

// The locals are shared by reference. write counts pages on progress, the second lambda hands
// done() to the dialog, and the third sets the cancel flag. written is read after run returns.
bool PreviewWindow::runOutput(const QString& caption, int pages,
                              const std::function<bool(const DetachedPages&, OutputProgress&)>& write,
                              bool& cancelled)
{
    // The worker draws from a copy of the texts with fonts of its own: the tables behind the report and
    // the preview's fonts stay the window's alone.
    std::unique_ptr<DetachedPages> detached;
    {
        ui::BusyCursor busy;
        // The copy is detached on this thread, under a busy cursor, because it must be made where
        // the report's sources live.
        detached = m_layout->detach();
    }
    OutputProgress progress(pages);
    bool written = false;
    ui::WorkProgressDialog dialog(caption, tr("Elkészült oldalak:"), tr("Összes oldal:"), this);
    dialog.run([&] { written = write(*detached, progress); }, [&] { return int64_t(progress.done()); }, pages,
               [&] { progress.cancel(); });
    // A run counts as cancelled only if it also failed. A write that completed despite a late
    // cancel is a success.
    cancelled = !written && progress.cancelled();
    return written;
}

bool PreviewWindow::print()
{
    if (!m_layout) return false;
    if (!ui::services().printDialog(m_printer, tr("Nyomtatás"), m_layout->pageCount())) return false;
    // The printer chosen at set-up may have been removed from the print system since; the pages sent
    // to it would go nowhere without a word.
    if (m_printer.outputFormat() == QPrinter::NativeFormat &&
        !QPrinterInfo::availablePrinterNames().contains(m_printer.printerName())) {
        ui::services().message(
            tr("Hiba történt:"),
            tr("A nyomtató nem érhető el: %1 !!!\nVálasszon másikat: Beállítások › Nyomtató.")
                .arg(m_printer.printerName()));
        return false;
    }
    int first = 0;
    int last = 0;
    // first and last are filled from the printer's settings. Pages 3 to 5 give a total of 3, and a
    // range with last before first gives 0.
    ReportOutput::printedRange(*m_layout, m_printer, first, last);
    const QString file = m_printer.outputFileName();
    if (!file.isEmpty()) ui::ChooserFolders::remember(QLatin1String(ui::ChooserFolders::PrintFiles), file);
    bool cancelled = false;
    const bool printed = runOutput(
        tr("Nyomtatás"), std::max(0, last - first + 1),
        [this](const DetachedPages& report, OutputProgress& progress) {
            // Each run makes its own pages from the detached copy on the worker thread, as
            // DetachedPages requires. m_printer is reached through the captured this.
            return ReportOutput::print(*report.newPages(), m_printer, &progress);
        },
        cancelled);
    // No message follows a stop; only failure and success are announced.
    if (cancelled) return false;
    if (!printed)
        ui::services().message(tr("Hiba történt:"), tr("A nyomtatás nem sikerült !!!"));
    else if (!file.isEmpty())
        ui::services().message(tr("Nyomtatás"),
                               tr("A nyomtatás elkészült: %1").arg(QDir::toNativeSeparators(file)));
    else
        ui::services().message(tr("Nyomtatás"), tr("A nyomtatás elküldve: %1").arg(m_printer.printerName()));
    return printed;
}

bool PreviewWindow::saveAsPdf()
{
    if (!m_layout) return false;
    QString path = ui::services().saveFileName(
        tr("Mentés PDF-be"), ui::ChooserFolders::startFolder(QLatin1String(ui::ChooserFolders::PdfReports)),
        tr("PDF dokumentum (*.pdf)"));
    if (path.isEmpty()) return false;
    // "report" becomes report.pdf, while Report.PDF is kept as typed. The overwrite question then
    // asks about the file that will actually be written.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QLatin1String(".pdf");
    if (!ui::mayOverwrite(path)) return false;
    // The folder is remembered once the file name is settled, even if the write later fails or is
    // stopped.
    ui::ChooserFolders::remember(QLatin1String(ui::ChooserFolders::PdfReports), path);
    bool cancelled = false;
    const bool written = runOutput(
        tr("Mentés PDF-be"), m_layout->pageCount(),
        [&path](const DetachedPages& report, OutputProgress& progress) {
            return ReportOutput::writePdf(report, path, &progress);
        },
        cancelled);
    if (cancelled) return false;
    if (!written)
        ui::services().message(tr("Hiba történt:"),
                               tr("A PDF állomány nem írható: %1 !!!").arg(QDir::toNativeSeparators(path)));
    else
        ui::services().message(tr("Mentés PDF-be"),
                               tr("A PDF állomány elkészült: %1").arg(QDir::toNativeSeparators(path)));
    return written;
}

} // namespace reports
