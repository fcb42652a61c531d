/*
 * Converts between a page's raw scanner layout and QImage. toImage builds an image of the matching
 * Qt format and copies it row by row, because Qt's rows may be padded while the page keeps the
 * scanner's row length. fromImage goes the other way and stores rows with no padding. Both carry
 * the resolution: dots per inch in the page, dots per metre in the image.
 */
#include "ScanPage.h"

#include <cstring>

namespace scan {

ScanPage::ScanPage(Format format, int width, int height, int bytesPerLine, QByteArray data, int dpi)
    : m_format(format), m_width(width), m_height(height), m_bytesPerLine(bytesPerLine),
      m_data(std::move(data)), m_dpi(dpi)
{
}

QImage ScanPage::toImage() const
{
    // Pages with no width or height give a null image.
    if (isNull()) return {};
    QImage image;
    switch (m_format) {
    case Format::Mono:
        image = QImage(m_width, m_height, QImage::Format_Mono);
        // Bit set = black, as the scanner sends it.
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        break;
    case Format::Gray:
        image = QImage(m_width, m_height, QImage::Format_Grayscale8);
        break;
    case Format::Color:
        image = QImage(m_width, m_height, QImage::Format_RGB888);
        break;
    }
    if (image.isNull()) return {};
    // Copies no more than either row holds. A 101-pixel colour page has 303-byte rows while Qt's
    // are 304 bytes, so 303 bytes go into each row.
    const int rowBytes = std::min<int>(m_bytesPerLine, int(image.bytesPerLine()));
    for (int y = 0; y < m_height; ++y)
        std::memcpy(image.scanLine(y), m_data.constData() + qsizetype(y) * m_bytesPerLine, size_t(rowBytes));
    // 300 dpi becomes 300 / 0.0254 + 0.5 = 11811.5, truncated to 11811. A dpi of zero or below
    // leaves the image's own density.
    const int dotsPerMeter = int(m_dpi / 0.0254 + 0.5);
    if (m_dpi > 0) {
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    return image;
}

ScanPage ScanPage::fromImage(const QImage& source, int dpi)
{
    if (source.isNull()) return {};
    Format format = Format::Color;
    QImage image;
    int bytesPerLine = 0;
    if (source.depth() == 1) {
        format = Format::Mono;
        image = source.convertToFormat(QImage::Format_Mono);
        // Black must be the set bit whatever the source's colour table says.
        if (qGray(image.color(1)) > qGray(image.color(0))) image.invertPixels();
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // No padding: a 100-pixel row takes 13 bytes, with the last 4 bits unused.
        bytesPerLine = (image.width() + 7) / 8;
    } else if (source.format() == QImage::Format_Grayscale8 ||
               source.format() == QImage::Format_Grayscale16 ||
               (source.format() == QImage::Format_Indexed8 && source.isGrayscale())) {
        format = Format::Gray;
        image = source.convertToFormat(QImage::Format_Grayscale8);
        bytesPerLine = image.width();
    } else {
        image = source.convertToFormat(QImage::Format_RGB888);
        bytesPerLine = image.width() * 3;
    }
    // Left uninitialized because the row copies below write every byte.
    QByteArray data(qsizetype(bytesPerLine) * image.height(), Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(data.data() + qsizetype(y) * bytesPerLine, image.constScanLine(y), size_t(bytesPerLine));
    return ScanPage(format, image.width(), image.height(), bytesPerLine, std::move(data), dpi);
}

} // namespace scan
