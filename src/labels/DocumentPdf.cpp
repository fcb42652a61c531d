/*
 * Writes scanned page images into one PDF with no margins. Each page's paper is the size its image
 * has at its own resolution, so a scan keeps its physical size. The first page sets the writer's
 * resolution, which the painter then counts in.
 */
#include "DocumentPdf.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace labels {

namespace {

int dpiOf(const QImage& page)
{
    // Dots per metre times 0.0254 gives dots per inch, e.g. 11811 becomes 300. Below 50 the image
    // is taken to carry no usable resolution.
    const int dpi = qRound(page.dotsPerMeterX() * 0.0254);
    return dpi >= 50 ? dpi : DocumentPdf::AssumedDpi;
}

QPageSize sizeOf(const QImage& page)
{
    const double dpi = dpiOf(page);
    // E.g. 2480 pixels at 300 dpi gives about 210 mm.
    return QPageSize(QSizeF(page.width() * 25.4 / dpi, page.height() * 25.4 / dpi), QPageSize::Millimeter);
}

} // namespace

bool DocumentPdf::write(const std::vector<QImage>& pages, const QString& path)
{
    if (pages.empty()) return false;
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Parvela"));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(sizeOf(pages.front()));
    writer.setResolution(dpiOf(pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (size_t index = 0; index < pages.size(); ++index) {
        const QImage& page = pages[index];
        if (index > 0) {
            // The size is set before newPage so pages of mixed sizes each keep their own paper.
            writer.setPageSize(sizeOf(page));
            if (!writer.newPage()) return false;
        }
        // The painter counts in the writer's resolution: scale each page's pixels onto its paper.
        const QRectF paper(QPointF(0, 0), writer.pageLayout().fullRectPixels(writer.resolution()).size());
        painter.drawImage(paper, page);
    }
    return painter.end();
}

} // namespace labels
