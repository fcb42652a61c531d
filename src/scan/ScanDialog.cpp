/*
 * Builds the scanning dialog and drives it. The settings widgets are read as text into a
 * ScanRequest input, parsed, and handed to the ScanJob, whose signals add pages, move the progress
 * bar and end the busy state. Pages live in m_pages, which the PDF dialog shares by reference;
 * each change to them ends in showCurrent, which redraws the preview and, through refreshButtons,
 * the paging buttons and the count. Saving goes either through the PDF dialog or page by page
 * through ImageFileWriter, and the written names are kept in m_lastSaved and sent with saved.
 */
#include "ScanDialog.h"

#include "ImageFileWriter.h"
#include "PageOperations.h"
#include "PdfDialog.h"
#include "ScanJob.h"
#include "ScanPageSize.h"
#include "ScanRequest.h"
#include "ScannerInfoDialog.h"

#include "data/Config.h"
#include "ui/BusyCursor.h"
#include "ui/CommandRow.h"
#include "ui/Named.h"
#include "ui/OverwriteQuestion.h"
#include "ui/services/Services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>

namespace scan {

namespace {

// The file types the pages are saved as, in the order the save chooser offers them (PDF first).
struct SaveType
{
    const char* filter;                         // the chooser's entry, context "scan::ScanDialog"
    const char* extension;                      // added to a name without it
    std::optional<ImageFileWriter::Type> image; // none: a PDF, written through the PDF dialog
};

// Built once, on first use. save relies on this order matching the filter list built from it,
// since the position of the chosen filter picks the entry.
const std::array<SaveType, 4>& saveTypes()
{
    static const std::array<SaveType, 4> types{{
        {QT_TRANSLATE_NOOP("scan::ScanDialog", "PDF files (*.pdf)"), "pdf", std::nullopt},
        {QT_TRANSLATE_NOOP("scan::ScanDialog", "JPEG files (*.jpg)"), "jpg", ImageFileWriter::Type::Jpeg},
        {QT_TRANSLATE_NOOP("scan::ScanDialog", "BMP files (*.bmp)"), "bmp", ImageFileWriter::Type::Bmp},
        {QT_TRANSLATE_NOOP("scan::ScanDialog", "TIFF files (*.tif)"), "tif", ImageFileWriter::Type::Tiff},
    }};
    return types;
}

// The same translation builds the chooser's list and finds the chosen entry again, so both must go
// through this function.
QString saveTypeFilter(const SaveType& type)
{
    return QCoreApplication::translate("scan::ScanDialog", type.filter);
}

// The chosen type decides what is written; a name that does not end in its extension gets it, so
// "level" and "Számla 2024.03.15" become PDF files as chosen.
QString withExtension(const QString& path, const SaveType& type)
{
    // For a PDF only the suffix decides, ignoring case: "scan.PDF" stays as it is, while
    // "scan.jpg" saved as PDF becomes "scan.jpg.pdf". Image types ask ImageFileWriter::typeOf
    // instead.
    const bool named = type.image ? ImageFileWriter::typeOf(path) == type.image
                                  : QFileInfo(path).suffix().compare(QLatin1String(type.extension),
                                                                     Qt::CaseInsensitive) == 0;
    if (named) return path;
    return path + QLatin1Char('.') + QLatin1String(type.extension);
}

QComboBox* choice(const QStringList& items, const char* objectName, QWidget* parent)
{
    // Editable like the settings it stands for: what is typed is checked when the scan starts.
    auto* combo = ui::named(new QComboBox(parent), objectName);
    combo->setEditable(true);
    combo->addItems(items);
    // No item is selected at first, so the edit text stays empty until the caller sets one.
    combo->setCurrentIndex(-1);
    return combo;
}

// Every preview is scaled into this box, and the scroll area is made 8 pixels larger each way.
constexpr QSize displaySize(420, 560);

} // namespace

// m_pages is declared before m_pdf, so it already exists when the PDF dialog receives it by
// reference. The job and both dialogs are children of this dialog.
ScanDialog::ScanDialog(data::Config& config, QWidget* parent)
    : QDialog(parent), m_config(config), m_job(new ScanJob(this)), m_pdf(new PdfDialog(m_pages, this)),
      m_info(new ScannerInfoDialog(this))
{
    setObjectName(QStringLiteral("TForm31"));
    setWindowTitle(tr("Dokumentum beolvasása szkennerről:"));

    // Not made through choice because it is not editable. prepareForOpening fills its items, each
    // carrying the device name as data.
    m_scanner = ui::named(new QComboBox(this), "ComboBox1");
    m_scanner->setMinimumContentsLength(24);
    m_color = choice(ScanRequest::colorNames(), "ComboBox2", this);
    m_transfer = choice(ScanRequest::transferNames(), "ComboBox3", this);
    m_dpi = ui::named(new QLineEdit(QStringLiteral("100"), this), "Edit1");
    // A first scan needs no choosing beyond the scanner; "Alaphelyzet" clears these like the rest.
    m_color->setCurrentText(QStringLiteral("Gray"));
    m_transfer->setCurrentText(QStringLiteral("Native"));
    m_pageSize = choice(ScanPageSize::names(), "ComboBox4", this);
    m_unit = choice(ScanRequest::unitNames(), "ComboBox5", this);
    auto* frame = new QGridLayout;
    // The four frame fields sit in a two-by-two grid (row i / 2, column i % 2), and startScan
    // passes them to the request in the same order.
    for (int i = 0; i < 4; ++i) {
        static const char* names[4] = {"MaskEdit1", "MaskEdit2", "MaskEdit3", "MaskEdit4"};
        m_frame[i] = ui::named(new QLineEdit(this), names[i]);
        // Up to three digits, a decimal comma and one digit.
        m_frame[i]->setInputMask(QStringLiteral("000,0"));
        frame->addWidget(m_frame[i], i / 2, i % 2);
    }
    m_indicator = ui::named(new QCheckBox(tr("Indicator"), this), "CheckBox2");
    m_userInterface = ui::named(new QCheckBox(tr("User Interface"), this), "CheckBox5");
    // SANE devices have no dialog of their own to show.
    m_userInterface->setEnabled(false);
    m_feeder = ui::named(new QCheckBox(tr("ADF"), this), "CheckBox3");
    m_duplex = ui::named(new QCheckBox(tr("Duplex"), this), "CheckBox4");
    m_angle = ui::named(new QLineEdit(QStringLiteral("0"), this), "Edit2");
    // Only the four buttons below set it, to 0, 90, 180 or 270, and rotate reads that value.
    m_angle->setReadOnly(true);
    auto* angles = new QHBoxLayout;
    angles->addWidget(m_angle);
    for (int i = 0; i < 4; ++i) {
        static const char* names[4] = {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"};
        auto* angle = ui::named(new QToolButton(this), names[i]);
        angle->setText(QString::number(i * 90));
        // i is captured by value, so each button keeps its own angle.
        connect(angle, &QToolButton::clicked, this, [this, i] { m_angle->setText(QString::number(i * 90)); });
        angles->addWidget(angle);
    }

    auto* settings = new QFormLayout;
    settings->addRow(tr("TWAIN"), m_scanner);
    settings->addRow(tr("Color formátum"), m_color);
    settings->addRow(tr("Transfer mód"), m_transfer);
    settings->addRow(tr("DPI"), m_dpi);
    settings->addRow(tr("Page size"), m_pageSize);
    settings->addRow(QString(), frame);
    settings->addRow(tr("Unit"), m_unit);
    auto* boxes = new QGridLayout;
    boxes->addWidget(m_indicator, 0, 0);
    boxes->addWidget(m_userInterface, 0, 1);
    boxes->addWidget(m_feeder, 1, 0);
    boxes->addWidget(m_duplex, 1, 1);
    settings->addRow(boxes);
    settings->addRow(tr("Tájolási szög"), angles);

    m_start = ui::commandButton(tr("Beolvasás indítása"), "Button1", this);
    m_previous = ui::commandButton(tr("Előző kép"), "Button2", this);
    m_next = ui::commandButton(tr("Következő kép"), "Button3", this);
    QPushButton* rotateButton = ui::commandButton(tr("Tájolás"), "Button4", this);
    QPushButton* borderButton = ui::commandButton(tr("Detect border"), "Button5", this);
    QPushButton* noiseButton = ui::commandButton(tr("Noise reduct."), "Button6", this);
    m_infoButton = ui::commandButton(tr("Scanner Info"), "Button8", this);
    m_save = ui::commandButton(tr("Mentés"), "BitBtn1", this);
    QPushButton* resetButton = ui::commandButton(tr("Alaphelyzet"), "BitBtn2", this);
    QPushButton* deleteButton = ui::commandButton(tr("Törlés"), "BitBtn3", this);
    m_cancel = ui::commandButton(tr("Mégse"), "CancelScan", this);
    m_fileByLabels = ui::commandButton(tr("Csatolás címkék szerint"), "FileByLabels", this);
    m_progress = ui::named(new QProgressBar(this), "ProgressBar1");
    // The bar takes the values of ScanJob::progress unchanged, within 0 to 100.
    m_progress->setRange(0, 100);

    auto* left = new QVBoxLayout;
    left->addLayout(settings);
    left->addWidget(m_start);
    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(m_progress, 1);
    scanRow->addWidget(m_cancel);
    left->addLayout(scanRow);
    auto* tools = new QGridLayout;
    tools->addWidget(rotateButton, 0, 0);
    tools->addWidget(borderButton, 0, 1);
    tools->addWidget(noiseButton, 1, 0);
    tools->addWidget(m_infoButton, 1, 1);
    left->addLayout(tools);
    left->addStretch();

    m_image = ui::named(new QLabel(this), "Image1");
    m_image->setAlignment(Qt::AlignCenter);
    m_imageArea = new QScrollArea(this);
    m_imageArea->setWidget(m_image);
    m_imageArea->setWidgetResizable(true);
    m_imageArea->setMinimumSize(displaySize + QSize(8, 8));
    m_count = ui::named(new QLabel(QStringLiteral("0"), this), "Label_Count");
    auto* paging = new QHBoxLayout;
    paging->addWidget(m_previous);
    paging->addWidget(m_next);
    paging->addStretch();
    paging->addWidget(new QLabel(tr("Beolvasott fotók száma:"), this));
    paging->addWidget(m_count);
    auto* right = new QVBoxLayout;
    right->addWidget(m_imageArea, 1);
    right->addLayout(paging);

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_save);
    bottom->addWidget(deleteButton);
    bottom->addWidget(resetButton);
    bottom->addStretch();
    bottom->addWidget(m_fileByLabels);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);

    connect(m_start, &QPushButton::clicked, this, &ScanDialog::startScan);
    connect(m_previous, &QPushButton::clicked, this, &ScanDialog::showPrevious);
    connect(m_next, &QPushButton::clicked, this, &ScanDialog::showNext);
    connect(rotateButton, &QPushButton::clicked, this, &ScanDialog::rotate);
    connect(borderButton, &QPushButton::clicked, this, &ScanDialog::removeBorder);
    connect(noiseButton, &QPushButton::clicked, this, &ScanDialog::reduceNoise);
    connect(m_infoButton, &QPushButton::clicked, this, &ScanDialog::showScannerInfo);
    connect(m_save, &QPushButton::clicked, this, &ScanDialog::save);
    connect(deleteButton, &QPushButton::clicked, this, &ScanDialog::deleteCurrent);
    connect(resetButton, &QPushButton::clicked, this, &ScanDialog::reset);
    // Cancelling goes straight to the job; the busy state ends only when the job's finished signal
    // reaches scanFinished.
    connect(m_cancel, &QPushButton::clicked, m_job, &ScanJob::cancel);
    connect(m_fileByLabels, &QPushButton::clicked, this, &ScanDialog::fileByLabelsRequested);
    connect(m_job, &ScanJob::pageScanned, this, &ScanDialog::addPage);
    connect(m_job, &ScanJob::progress, m_progress, &QProgressBar::setValue);
    connect(m_job, &ScanJob::finished, this, &ScanDialog::scanFinished);

    // Starts idle, with cancel disabled and the bar hidden.
    setBusy(false);
    refreshButtons();
}

ScanDialog::~ScanDialog() = default;

// The scanner list is refilled on every opening, before the modal loop starts.
void ScanDialog::run()
{
    prepareForOpening();
    exec();
}

void ScanDialog::prepareForOpening()
{
    // The current choice is read before the list is cleared, so it can be selected again if the
    // device is still found. findData gives -1 when it is not, and max then picks the first
    // device.
    const QString chosen = chosenScanner();
    m_scanner->clear();
    ScannerSession session;
    const QList<ScannerSession::Device> devices = session.devices();
    for (const ScannerSession::Device& device : devices)
        m_scanner->addItem(QStringLiteral("%1 %2 (%3)").arg(device.vendor, device.model, device.name),
                           device.name);
    m_scanner->setCurrentIndex(std::max(0, m_scanner->findData(chosen)));
    // With no devices the selection is set to none, so chosenScanner returns empty.
    if (devices.isEmpty()) {
        m_scanner->setCurrentIndex(-1);
        ui::services().message(tr("Figyelem:"), tr("TWAIN driver nem elérhető!!!"));
    }
    refreshButtons();
}

QString ScanDialog::chosenScanner() const
{
    // Returns the device name kept as item data, not the shown vendor and model text; it is empty
    // when nothing is chosen.
    return m_scanner->currentIndex() < 0 ? QString() : m_scanner->currentData().toString();
}

void ScanDialog::startScan()
{
    // A second press during a scan does nothing.
    if (m_job->isRunning()) return;
    ScanRequest::Input input;
    input.scanner = chosenScanner();
    input.color = m_color->currentText();
    input.transfer = m_transfer->currentText();
    input.dpi = m_dpi->text();
    input.pageSize = m_pageSize->currentText();
    for (int i = 0; i < 4; ++i)
        input.frame[size_t(i)] = m_frame[i]->text();
    input.unit = m_unit->currentText();
    input.feeder = m_feeder->isChecked();
    input.duplex = m_duplex->isChecked();
    // parse yields either the settings or a message; on a message nothing starts and the dialog
    // stays idle.
    const auto parsed = ScanRequest::parse(input);
    if (const QString* problem = std::get_if<QString>(&parsed)) {
        ui::services().message(tr("Figyelem:"), *problem);
        return;
    }
    setBusy(true);
    // Only the scanner name from the input and the parsed settings reach the job.
    m_job->start(input.scanner, std::get<ScanSettings>(parsed));
}

void ScanDialog::setBusy(bool busy)
{
    m_start->setEnabled(!busy);
    m_infoButton->setEnabled(!busy);
    m_fileByLabels->setEnabled(!busy);
    m_cancel->setEnabled(busy);
    // The bar is reset both on entering and on leaving the busy state. It is shown only while busy
    // with Indicator ticked, as read at that moment.
    m_progress->setValue(0);
    m_progress->setVisible(busy && m_indicator->isChecked());
}

void ScanDialog::addPage(const ScanPage& page)
{
    m_pages.add(page);
    showCurrent();
}

void ScanDialog::scanFinished(ScannerSession::Outcome outcome, const QString& message)
{
    setBusy(false);
    // Done and Cancelled end silently, and pages that arrived before the end stay in either case;
    // message is shown only for Failed.
    switch (outcome) {
    case ScannerSession::Outcome::Done:
    case ScannerSession::Outcome::Cancelled:
        break;
    case ScannerSession::Outcome::NoDocuments:
        ui::services().message(tr("Figyelem:"), tr("Nincs dokumentum a lapadagolóban !!!"));
        break;
    case ScannerSession::Outcome::Failed:
        ui::services().message(tr("Figyelem:"), message);
        break;
    }
    refreshButtons();
}

void ScanDialog::showCurrent()
{
    if (m_pages.isEmpty()) {
        m_image->clear();
    } else {
        // Only a scaled copy is shown, and the stored page keeps its full size; for example, a
        // 1700 × 2200 page is shown at 420 × 543.
        const QImage image = m_pages.currentPage().toImage();
        m_image->setPixmap(
            QPixmap::fromImage(image.scaled(displaySize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // Every path that changes the pages or the current page ends here, which keeps the buttons and
    // the count in step.
    refreshButtons();
}

void ScanDialog::refreshButtons()
{
    m_previous->setEnabled(m_pages.canGoBack());
    m_next->setEnabled(m_pages.canGoForward());
    m_save->setEnabled(!m_pages.isEmpty());
    m_count->setText(QString::number(m_pages.count()));
}

void ScanDialog::showPrevious()
{
    // Guarded here too, since these methods can be called directly and not only through the
    // enabled buttons.
    if (!m_pages.canGoBack()) return;
    m_pages.back();
    showCurrent();
}

void ScanDialog::showNext()
{
    if (!m_pages.canGoForward()) return;
    m_pages.forward();
    showCurrent();
}

void ScanDialog::rotate()
{
    if (m_pages.isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Nincs beolvasott és tájolható fotó állomány !!!"));
        return;
    }
    // The busy cursor lasts until the function returns, including while messages are shown.
    ui::BusyCursor busy;
    const std::optional<ScanPage> rotated =
        PageOperations::rotate(m_pages.currentPage(), m_angle->text().toInt());
    // On failure the page is left unchanged and the operation's last error is shown.
    if (!rotated) {
        ui::services().message(tr("Figyelem:"), PageOperations::lastError());
        return;
    }
    m_pages.replaceCurrent(*rotated);
    showCurrent();
}

void ScanDialog::removeBorder()
{
    operate(Operation::Border);
}

void ScanDialog::reduceNoise()
{
    operate(Operation::Noise);
}

// Border removal and noise reduction share the empty check, the busy cursor and the failure
// handling; only the operation called differs.
void ScanDialog::operate(Operation operation)
{
    if (m_pages.isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Nincs beolvasott fotó állomány !!!"));
        return;
    }
    ui::BusyCursor busy;
    const std::optional<ScanPage> result = operation == Operation::Border
                                               ? PageOperations::removeBorder(m_pages.currentPage())
                                               : PageOperations::reduceNoise(m_pages.currentPage());
    if (!result) {
        ui::services().message(tr("Figyelem:"), PageOperations::lastError());
        return;
    }
    m_pages.replaceCurrent(*result);
    showCurrent();
}

void ScanDialog::deleteCurrent()
{
    if (m_pages.isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Nincs beolvasott és törölhető fotó állomány !!!"));
        return;
    }
    m_pages.removeCurrent();
    showCurrent();
}

void ScanDialog::reset()
{
    // A running scan is stopped and waited for before the fields and pages are cleared.
    if (m_job->isRunning()) {
        m_job->cancel();
        m_job->waitForFinished();
    }
    // The scanner list is not editable, so only its selection is cleared; after a reset no scanner
    // is chosen until one is picked again.
    for (QComboBox* combo : {m_scanner, m_color, m_transfer, m_pageSize, m_unit}) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->clearEditText();
    }
    for (QLineEdit* edit : m_frame)
        edit->clear();
    for (QCheckBox* box : {m_indicator, m_userInterface, m_feeder, m_duplex})
        box->setChecked(false);
    // DPI and angle go back to their starting values rather than to empty, unlike the frame
    // fields.
    m_dpi->setText(QStringLiteral("100"));
    m_angle->setText(QStringLiteral("0"));
    m_pages.clear();
    showCurrent();
}

void ScanDialog::save()
{
    // Cleared first, so a save that is cancelled or whose overwrite is refused leaves it empty.
    m_lastSaved.clear();
    if (m_pages.isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Nincs beolvasott és menthető fotó állomány !!!"));
        return;
    }
    const std::optional<QString> storageArea = m_config.lookup(QStringLiteral("TART"));
    // A missing storage area is reported but does not stop the save; the chooser then gets an
    // empty starting folder.
    if (!storageArea)
        ui::services().message(tr("Hiba történt:"), tr("A használni kívánt tárterület nincs beállítva !!!"));
    QStringList filters;
    for (const SaveType& type : saveTypes())
        filters << saveTypeFilter(type);
    // Starts as the PDF entry. After the chooser returns, its text picks the save type below.
    QString chosenFilter = filters.front();
    QString path = ui::services().saveFileNameOfType(tr("Beolvasott képek mentése"),
                                                     storageArea ? storageArea->trimmed() : QString(),
                                                     filters.join(QStringLiteral(";;")), chosenFilter);
    if (path.isEmpty()) return;
    // A text not found in the list gives -1, which max turns into 0, the PDF type.
    const SaveType& chosen = saveTypes()[size_t(std::max<qsizetype>(0, filters.indexOf(chosenFilter)))];
    path = withExtension(path, chosen);

    // For a PDF the overwrite question is asked here, and then the PDF dialog takes over. saved is
    // sent only when the dialog reports a document made, using the file name the dialog gives.
    if (!chosen.image) {
        if (!ui::mayOverwrite(path)) return;
        m_pdf->openFor(path);
        if (m_pdf->created()) {
            m_lastSaved = {m_pdf->fileName()};
            emit saved(m_lastSaved);
        }
        return;
    }
    const ImageFileWriter::Type type = *chosen.image;
    QList<std::pair<int, QString>> files;
    // All pages are saved only when there are several and the answer is yes: page k (1-based) goes
    // to numberedName(path, k) from index k - 1. Otherwise only the current page is written under
    // path, and a single page asks nothing.
    if (m_pages.count() > 1 &&
        ui::services().ask(tr("Figyelem:"), tr("Több kép van beolvasva ! Mindegyiket menti ?"))) {
        for (int k = 1; k <= m_pages.count(); ++k)
            files.append({k - 1, ImageFileWriter::numberedName(path, k)});
    } else {
        files.append({m_pages.current(), path});
    }
    QStringList names;
    for (const auto& file : files)
        names << file.second;
    // One question covers every name, and refusing writes nothing.
    if (!ui::mayOverwrite(names)) return;
    ui::BusyCursor busy;
    for (const auto& [index, name] : files) {
        const QString problem = ImageFileWriter::write(m_pages.page(index), name, type);
        if (!problem.isEmpty()) {
            // The files written before this one stay.
            ui::services().message(tr("Hiba történt:"), problem);
            break;
        }
        m_lastSaved << name;
    }
    // Sent only when at least one file was written, which includes a save that failed part way.
    if (!m_lastSaved.isEmpty()) emit saved(m_lastSaved);
}

void ScanDialog::showScannerInfo()
{
    // The device is busy with the scan; asking it about its settings meanwhile is not allowed.
    if (m_job->isRunning()) return;
    m_info->openFor(chosenScanner());
}

// Accepting, rejecting and closing all pass through done.
void ScanDialog::done(int result)
{
    // Closing waits for a running scan to stop; its finished pages stay for the next opening.
    if (m_job->isRunning()) {
        m_job->cancel();
        m_job->waitForFinished();
    }
    QDialog::done(result);
}

} // namespace scan
