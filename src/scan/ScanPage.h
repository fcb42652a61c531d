#pragma once

#include <QByteArray>
#include <QImage>
#include <QMetaType>

namespace scan {

// One scanned page as the scanner delivered it: rows of bytesPerLine bytes, nothing more, so a held
// page costs no more memory than the raw image. Mono pages keep 1 bit per pixel with 1 = black,
// gray pages 1 byte per pixel, colour pages 3 bytes (R, G, B) per pixel.
class ScanPage
{
public:
    enum class Format
    {
        Mono,
        Gray,
        Color
    };

    ScanPage() = default;
    // data must hold height rows of bytesPerLine bytes each.
    ScanPage(Format format, int width, int height, int bytesPerLine, QByteArray data, int dpi);

    bool isNull() const { return m_width <= 0 || m_height <= 0; }
    Format format() const { return m_format; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytesPerLine() const { return m_bytesPerLine; }
    // The resolution it was scanned at, in dots per inch (also written into the files).
    int dpi() const { return m_dpi; }
    const QByteArray& data() const { return m_data; }
    // Memory held by the pixels.
    qsizetype byteSize() const { return m_data.size(); }

    // For display and the BMP writer; a copy in Qt's layout.
    QImage toImage() const;
    // A page in the tightest layout of the given image's kind (1-bit images become Mono, gray
    // formats and gray colour tables Gray, everything else Color).
    static ScanPage fromImage(const QImage& image, int dpi);

private:
    Format m_format = Format::Gray;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerLine = 0;
    QByteArray m_data;
    int m_dpi = 0;
};

} // namespace scan

Q_DECLARE_METATYPE(scan::ScanPage)
