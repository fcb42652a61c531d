/*
 * Turns a document file into page images. Files that begin with the PDF signature are rendered
 * page by page through poppler as 8-bit grey at PdfDpi; anything else is read by QImageReader
 * frame by frame. pages is cleared on entry, but a PDF that fails partway leaves the pages
 * rendered so far in it.
 */
#include "PageImages.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <memory>

namespace labels {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("labels::PageImages", text);
}

bool isPdf(const QString& path)
{
    QFile file(path);
    // Only the first five bytes decide, whatever the extension; a file that cannot be opened goes
    // on to QImageReader, which reports the error.
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

bool loadPdf(const QString& path, std::vector<QImage>& pages, QString& error)
{
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
    // An encrypted document that is still locked is treated like one that failed to load.
    if (!document || document->is_locked()) {
        error = tr("A PDF állomány nem olvasható: %1").arg(path);
        return false;
    }
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    for (int index = 0; index < document->pages(); ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        const poppler::image image =
            page ? renderer.render_page(page.get(), PageImages::PdfDpi, PageImages::PdfDpi)
                 : poppler::image();
        if (!image.is_valid()) {
            error = tr("A PDF állomány %1. oldala nem olvasható: %2").arg(index + 1).arg(path);
            return false;
        }
        // The renderer's buffer goes with it: copy the rows out.
        QImage gray(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
                    image.bytes_per_row(), QImage::Format_Grayscale8);
        pages.push_back(gray.copy());
    }
    return true;
}

} // namespace

bool PageImages::load(const QString& path, std::vector<QImage>& pages, QString& error)
{
    pages.clear();
    if (isPdf(path)) return loadPdf(path, pages, error);
    QImageReader reader(path);
    do {
        QImage page = reader.read();
        if (page.isNull()) {
            // A failed read after at least one frame ends the file with the frames read so far;
            // only a failing first frame is an error.
            if (!pages.empty()) break;
            error = tr("A kép nem olvasható: %1 (%2)").arg(path, reader.errorString());
            return false;
        }
        pages.push_back(std::move(page));
    } while (reader.jumpToNextImage());
    return true;
}

} // namespace labels
