/*
 * Reads PDFs through poppler. open() checks the file, loads it and refuses locked documents;
 * text() takes a page's own text. picture() renders a page in 8-bit gray at 300 dpi, then copies
 * it row by row into a Leptonica image. While no document is loaded, pageCount() is 0, text() is
 * empty and picture() fails.
 */
#include "PdfPages.h"

#include "PageRecognizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <allheaders.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <cmath>
#include <cstring>

namespace ocr {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ocr::PdfPages", text);
}

constexpr double renderDpi = 300;

// poppler's complaints about damaged files would otherwise go to the terminal; the refusal says it.
void quiet(const std::string&, void*) {}

} // namespace

PdfPages::PdfPages(QString path) : m_path(std::move(path)) {}

// Defined here, where poppler::document is complete, so the unique_ptr can delete it.
PdfPages::~PdfPages() = default;

bool PdfPages::handles(const QString& path)
{
    // Case does not matter, so "Scan.PDF" is handled.
    return QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
}

QString PdfPages::open()
{
    const QFileInfo info(m_path);
    if (!info.exists() || !info.isFile()) return tr("Az állomány nem található: %1").arg(m_path);
    if (info.size() == 0) return tr("Az állomány üres: %1").arg(m_path);
    // Poppler's handler is global, so it stays set after open() returns.
    poppler::set_debug_error_function(&quiet, nullptr);
    m_document.reset(poppler::document::load_from_file(QFile::encodeName(m_path).toStdString()));
    if (!m_document) return tr("A PDF dokumentum nem nyitható meg: %1").arg(m_path);
    // Dropped so a locked document reports no pages.
    if (m_document->is_locked()) {
        m_document.reset();
        return tr("A PDF dokumentum jelszóval védett, a szövege nem olvasható: %1").arg(m_path);
    }
    return {};
}

int PdfPages::pageCount() const
{
    return m_document ? m_document->pages() : 0;
}

QString PdfPages::text(int index) const
{
    if (!m_document) return {};
    const std::unique_ptr<poppler::page> page(m_document->create_page(index));
    if (!page) return {};
    const poppler::byte_array utf8 = page->text().to_utf8();
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

PixPtr PdfPages::picture(int index, QString& problem) const
{
    const std::unique_ptr<poppler::page> page(m_document ? m_document->create_page(index) : nullptr);
    if (!page) {
        problem = tr("A PDF dokumentum oldala nem olvasható: %1").arg(m_path);
        return {};
    }
    const poppler::rectf box = page->page_rect();
    // page_rect() is in points (1/72 inch). A4 at 595 × 842 points gives 2479 × 3508 pixels, about
    // 8.7 million, well under the limit. The limit is checked before anything is rendered.
    const qint64 width = std::llround(box.width() / 72.0 * renderDpi);
    const qint64 height = std::llround(box.height() / 72.0 * renderDpi);
    if (const QString tooLarge = PageRecognizer::sizeProblem(width, height); !tooLarge.isEmpty()) {
        problem = tooLarge + QStringLiteral(" ") + m_path;
        return {};
    }
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    const poppler::image image = renderer.render_page(page.get(), renderDpi, renderDpi);
    // The copy below assumes one byte per pixel.
    if (!image.is_valid() || image.format() != poppler::image::format_gray8) {
        problem = tr("A PDF dokumentum oldala nem olvasható: %1").arg(m_path);
        return {};
    }
    // Left uninitialised because every byte of every row is written below.
    PixPtr pix(pixCreateNoInit(image.width(), image.height(), 8));
    if (!pix) {
        problem = tr("A PDF dokumentum oldala nem olvasható: %1").arg(m_path);
        return {};
    }
    pixSetResolution(pix.get(), int(renderDpi), int(renderDpi));
    const int wpl = pixGetWpl(pix.get());
    l_uint32* data = pixGetData(pix.get());
    for (int y = 0; y < image.height(); ++y) {
        // Leptonica rows are wpl 32-bit words and poppler's rows may be padded, so width bytes are
        // copied per row. For width 2479, wpl is 620, and the one spare byte is filled white.
        auto* row = reinterpret_cast<char*>(data + qsizetype(y) * wpl);
        std::memcpy(row, image.const_data() + qsizetype(y) * image.bytes_per_row(), size_t(image.width()));
        std::memset(row + image.width(), 0xff, size_t(wpl * 4 - image.width()));
    }
    // Leptonica keeps each 32-bit word's bytes in big-endian order.
    pixEndianByteSwap(pix.get());
    return pix;
}

} // namespace ocr
