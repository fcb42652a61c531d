/*
 * Runs the label-driven filing dialog: run reads the labels of the given pages on a worker, fill
 * splits them into documents and builds one table row each, and fileChecked stores the checked
 * rows and removes their pages. m_pages and m_labels are parallel per-page vectors that must keep
 * the same length, because StackSplitter turns label positions into page indices. m_documents
 * holds those indices and is rebuilt by every fill. addFiles appends pages and reads only the new
 * ones.
 */
#include "LabelledStackDialog.h"

#include "LabelReader.h"
#include "PageImages.h"
#include "PayloadForm.h"
#include "StackFiling.h"
#include "StackSplitter.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/WorkProgressDialog.h"
#include "ui/services/Services.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <atomic>

namespace labels {

namespace {

constexpr int ThumbnailHeight = 96;

// The current book's identifier, from its registration table's file name (identifier + "_Ikt.dbf").
QString currentBook(dbf::Table& registrations)
{
    // Example: a table file named "X_Ikt.dbf" gives "X"; any other name gives an empty identifier,
    // which matches no catalogue book because fromCatalogue drops books without one.
    const QString name = QFileInfo(QString::fromStdString(registrations.fileName())).fileName();
    const QString ending = QStringLiteral("_Ikt.dbf");
    return name.endsWith(ending, Qt::CaseInsensitive) ? name.left(name.size() - ending.size()) : QString();
}

// The document's pages side by side, small.
QPixmap thumbnails(const std::vector<QImage>& pages, const std::vector<int>& indices)
{
    std::vector<QImage> small;
    int width = 0;
    for (const int index : indices) {
        small.push_back(pages[size_t(index)].scaledToHeight(ThumbnailHeight, Qt::SmoothTransformation));
        // A 4-pixel gap follows every thumbnail, the last one included.
        width += small.back().width() + 4;
    }
    // With no indices the width is zero, and the pixmap is kept at least one pixel wide.
    QPixmap strip(std::max(1, width), ThumbnailHeight);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    int x = 0;
    for (const QImage& image : small) {
        painter.drawImage(x, 0, image);
        painter.setPen(Qt::gray);
        // The -1 keeps the grey frame on the image's own outermost pixels.
        painter.drawRect(x, 0, image.width() - 1, image.height() - 1);
        x += image.width() + 4;
    }
    return strip;
}

// Expects a non-empty, ascending list of 0-based indices and shows them 1-based: {2,3,4} gives
// "3–5", and {0} gives "1".
QString pageRange(const std::vector<int>& pages)
{
    if (pages.size() == 1)
        return QCoreApplication::translate("labels::LabelledStackDialog", "%1. oldal").arg(pages[0] + 1);
    return QCoreApplication::translate("labels::LabelledStackDialog", "%1–%2. oldal")
        .arg(pages.front() + 1)
        .arg(pages.back() + 1);
}

} // namespace

LabelledStackDialog::LabelledStackDialog(data::DataModule& data, QWidget* parent)
    : QDialog(parent), m_data(data), m_table(new QTableWidget(0, 5, this)),
      m_addFiles(ui::commandButton(tr("Állományok hozzáadása..."), "addFiles", this)),
      m_file(ui::commandButton(tr("Csatolás"), "fileDocuments", this)),
      m_close(ui::commandButton(tr("Bezárás"), "close", this))
{
    setObjectName(QStringLiteral("LabelledStackDialog"));
    setWindowTitle(tr("Címkék szerinti csatolás"));
    m_table->setHorizontalHeaderLabels(
        {tr("Oldalak"), tr("Címke"), tr("Állapot"), tr("Iktatószám"), tr("Csatolás")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    // Thumbnail strips are shown within 400 × ThumbnailHeight, so long strips are drawn scaled
    // down.
    m_table->setIconSize(QSize(400, ThumbnailHeight));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_addFiles);
    buttons->addStretch();
    buttons->addWidget(m_file);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    resize(1000, 600);

    connect(m_addFiles, &QPushButton::clicked, this, &LabelledStackDialog::addFiles);
    connect(m_file, &QPushButton::clicked, this, [this] { fileChecked(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void LabelledStackDialog::run(std::vector<QImage> pages)
{
    // Nothing is read or shown while no book's tables are open.
    if (!m_data.bookTablesOpen()) {
        ui::services().message(tr("Figyelem:"), tr("Nincs kiválasztott iktatókönyv !!!"));
        return;
    }
    m_pages = std::move(pages);
    m_labels.clear();
    // When the user stops the reading, unread pages keep empty label lists, so they fall into the
    // document before them.
    if (!readLabels(0)) m_labels.resize(m_pages.size());
    fill();
    exec();
    // After the modal loop ends, pages, labels, documents and rows are dropped, so no images are
    // held between runs.
    m_pages.clear();
    m_labels.clear();
    m_documents.clear();
    m_table->setRowCount(0);
}

bool LabelledStackDialog::readLabels(size_t first)
{
    // Labels from first on are discarded and earlier pages keep theirs, which lets addFiles read
    // only the pages it appended.
    m_labels.resize(first);
    if (first >= m_pages.size()) return true;
    const LabelReader reader(PayloadForm::fromCatalogue(m_data.table("tbl_Iktkonyv")));
    // The worker reads the pages alone and writes only its own results; the window waits for it.
    std::vector<QStringList> found(m_pages.size() - first);
    std::atomic<int64_t> done{0};
    std::atomic<bool> stop{false};
    const std::vector<QImage>& pages = m_pages;
    ui::WorkProgressDialog progress(tr("Címkék keresése"), tr("Átnézett oldalak:"), tr("Összes oldal:"),
                                    this);
    progress.run(
        [&] {
            // stop is checked between pages, so "Mégse" takes effect once the current page is
            // done.
            for (size_t i = 0; i < found.size() && !stop; ++i) {
                found[i] = reader.read(pages[first + i]);
                ++done;
            }
        },
        [&] { return done.load(); }, int64_t(found.size()), [&] { stop = true; });
    // found has one entry per page, left empty for pages not reached, so m_labels ends as long as
    // m_pages even after a stop.
    m_labels.insert(m_labels.end(), found.begin(), found.end());
    return !stop;
}

void LabelledStackDialog::fill()
{
    m_documents = StackSplitter::split(m_labels);
    // A new StackFiling on every fill sees the book that is current at that moment.
    StackFiling filing(m_data.table("tbl_Ikt"), m_data.table("tbl_Ikt_Ball"),
                       PayloadForm::fromCatalogue(m_data.table("tbl_Iktkonyv")),
                       currentBook(m_data.table("tbl_Ikt")));
    // Dropping all rows first deletes the old items and cell widgets before the new ones are
    // created.
    m_table->setRowCount(0);
    m_table->setRowCount(int(m_documents.size()));
    for (int row = 0; row < int(m_documents.size()); ++row) {
        const StackDocument& document = m_documents[size_t(row)];
        const StackFiling::Status status = filing.status(document);
        auto* pages =
            new QTableWidgetItem(QIcon(thumbnails(m_pages, document.pages)), pageRange(document.pages));
        m_table->setItem(row, Pages, pages);
        m_table->setItem(row, Labels, new QTableWidgetItem(document.numbers.join(QStringLiteral(", "))));
        m_table->setItem(row, State, new QTableWidgetItem(StackFiling::text(status)));
        // A number is filled in only when the first page has exactly one label; otherwise the user
        // types one.
        auto* number = new QLineEdit(document.numbers.size() == 1 ? document.numbers[0] : QString(), m_table);
        m_table->setCellWidget(row, Number, number);
        auto* attach = new QCheckBox(m_table);
        // Only Ready rows start checked.
        attach->setChecked(status == StackFiling::Status::Ready);
        m_table->setCellWidget(row, Attach, attach);
    }
    m_table->resizeRowsToContents();
    m_file->setEnabled(!m_documents.empty());
}

int LabelledStackDialog::fileChecked()
{
    // The status is recomputed from the typed text, not taken from fill's row status, because the
    // user may edit the number or check a row that was not Ready.
    StackFiling filing(m_data.table("tbl_Ikt"), m_data.table("tbl_Ikt_Ball"),
                       PayloadForm::fromCatalogue(m_data.table("tbl_Iktkonyv")),
                       currentBook(m_data.table("tbl_Ikt")));
    std::vector<bool> stored(m_documents.size(), false);
    int count = 0;
    for (int row = 0; row < int(m_documents.size()); ++row) {
        auto* attach = qobject_cast<QCheckBox*>(m_table->cellWidget(row, Attach));
        if (!attach || !attach->isChecked()) continue;
        const QString number = qobject_cast<QLineEdit*>(m_table->cellWidget(row, Number))->text().trimmed();
        const StackFiling::Status status = filing.statusOf(number);
        if (status != StackFiling::Status::Ready) {
            ui::services().message(
                tr("Figyelem:"),
                tr("%1: %2, a dokumentum nem csatolható !!!")
                    .arg(number.isEmpty() ? pageRange(m_documents[size_t(row)].pages) : number,
                         StackFiling::text(status)));
            continue;
        }
        std::vector<QImage> pages;
        for (const int index : m_documents[size_t(row)].pages)
            pages.push_back(m_pages[size_t(index)]);
        // The first failed store ends the loop, leaving later checked rows in place; rows stored
        // before it still leave the stack below.
        if (!filing.file(pages, number)) break;
        stored[size_t(row)] = true;
        ++count;
    }
    // Stored documents leave the stack; the rest splits as before, since a document runs from its
    // label up to the next one.
    std::vector<bool> gone(m_pages.size(), false);
    for (size_t row = 0; row < m_documents.size(); ++row)
        if (stored[row])
            for (const int index : m_documents[row].pages)
                gone[size_t(index)] = true;
    // Erasing from the back keeps the lower indices valid, and m_labels is erased at the same
    // index to stay parallel to m_pages.
    for (size_t index = m_pages.size(); index-- > 0;)
        if (gone[index]) {
            m_pages.erase(m_pages.begin() + ptrdiff_t(index));
            m_labels.erase(m_labels.begin() + ptrdiff_t(index));
        }
    // Without a stored document the table is not rebuilt, so the user's edits stay.
    if (count > 0) fill();
    if (count > 0) ui::services().message(tr("Csatolás"), tr("Csatolt dokumentumok száma: %1").arg(count));
    return count;
}

void LabelledStackDialog::addFiles()
{
    const QStringList files = ui::services().openFileNames(
        tr("Állományok hozzáadása"), QString(),
        tr("Képek és PDF dokumentumok (*.pdf *.png *.jpg *.jpeg *.tif *.tiff *.bmp);;Minden fájl (*)"));
    if (files.isEmpty()) return;
    // first is the index of the first appended page, where label reading starts.
    const size_t first = m_pages.size();
    for (const QString& file : files) {
        std::vector<QImage> pages;
        QString error;
        // A file that cannot be loaded is reported and skipped, and the other chosen files are
        // still added.
        if (!PageImages::load(file, pages, error)) {
            ui::services().message(tr("Hiba történt:"), error);
            continue;
        }
        m_pages.insert(m_pages.end(), pages.begin(), pages.end());
    }
    // When no file gave pages, there is nothing new to read.
    if (m_pages.size() == first) return;
    if (!readLabels(first)) m_labels.resize(m_pages.size());
    fill();
}

} // namespace labels
