#include "LabelReader.h"

#include <QImage>
#include <QRect>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace labels {

namespace {

// A 3 × 3 median: scanner grain and dust make false finder patterns and break the edges of small
// modules; the median removes both and keeps the modules' edges where they were.
QImage medianFiltered(const QImage& gray)
{
    QImage out = gray.copy();
    const int width = gray.width();
    for (int y = 1; y + 1 < gray.height(); ++y) {
        const uchar* above = gray.constScanLine(y - 1);
        const uchar* row = gray.constScanLine(y);
        const uchar* below = gray.constScanLine(y + 1);
        uchar* target = out.scanLine(y);
        for (int x = 1; x + 1 < width; ++x) {
            uchar p[9] = {above[x - 1], above[x],     above[x + 1], row[x - 1],  row[x],
                          row[x + 1],   below[x - 1], below[x],     below[x + 1]};
            // The shortest known exchange network that leaves the median in the middle.
            const auto order = [&p](int i, int j) {
                const uchar low = std::min(p[i], p[j]);
                p[j] = std::max(p[i], p[j]);
                p[i] = low;
            };
            order(1, 2), order(4, 5), order(7, 8), order(0, 1), order(3, 4), order(6, 7), order(1, 2);
            order(4, 5), order(7, 8), order(0, 3), order(5, 8), order(4, 7), order(3, 6), order(1, 4);
            order(2, 5), order(4, 7), order(4, 2), order(6, 4), order(4, 2);
            target[x] = p[4];
        }
    }
    return out;
}

// Our codes are large (modules of about 0.8 mm): from 150 dpi on they need no more pixels, and
// averaging four pixels into one also smooths the grain of a high-resolution scan.
QImage halved(const QImage& gray)
{
    QImage out(gray.width() / 2, gray.height() / 2, QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
        const uchar* upper = gray.constScanLine(2 * y);
        const uchar* lower = gray.constScanLine(2 * y + 1);
        uchar* target = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x)
            target[x] = uchar((upper[2 * x] + upper[2 * x + 1] + lower[2 * x] + lower[2 * x + 1] + 2) / 4);
    }
    return out;
}

// Above this width a page is halved before reading (an A4 page at 300 dpi is 2480 pixels wide).
constexpr int LargestWidth = 2000;

// The page cut into overlapping parts, each two steps of a grid 4 across and 8 down (turned for a
// landscape page): a part is about one and a half labels of a 3 × 8 sheet wide and two high, so
// every label lies whole in at least one. A whole sheet holds dozens of equal finder patterns in
// rows and columns, which the QR detector pairs up wrongly; a part holds a few.
std::vector<QRect> parts(const QSize& page)
{
    const bool upright = page.height() >= page.width();
    const int across = upright ? 4 : 8;
    const int down = upright ? 8 : 4;
    const int stepX = page.width() / across;
    const int stepY = page.height() / down;
    std::vector<QRect> rects;
    for (int row = 0; row + 1 < down; ++row)
        for (int column = 0; column + 1 < across; ++column)
            rects.push_back(QRect(column * stepX, row * stepY, 2 * stepX, 2 * stepY)
                                .intersected(QRect(QPoint(0, 0), page)));
    return rects;
}

} // namespace

LabelReader::LabelReader(PayloadForm form) : m_form(std::move(form)) {}

QStringList LabelReader::read(const QImage& page) const
{
    if (page.isNull()) return {};
    QImage gray =
        page.format() == QImage::Format_Grayscale8 ? page : page.convertToFormat(QImage::Format_Grayscale8);
    int scale = 1;
    while (gray.width() > LargestWidth) {
        gray = halved(gray);
        scale *= 2;
    }
    gray = medianFiltered(gray);
    std::vector<std::pair<int, QString>> found; // top edge on the page, number
    const auto take = [&](const ZXing::Results& results, int partTop) {
        for (const ZXing::Result& result : results) {
            if (!result.isValid()) continue;
            const std::optional<QString> number = m_form.accept(result.text());
            if (!number) continue;
            int top = result.position()[0].y;
            for (const auto& corner : result.position())
                top = std::min(top, corner.y);
            top = (top + partTop) * scale;
            const auto same =
                std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.second == *number; });
            if (same == found.end())
                found.emplace_back(top, *number);
            else
                same->first = std::min(same->first, top);
        }
    };

    // QR codes part by part, looking hard; the page is already as small as it can be.
    ZXing::DecodeHints qr;
    qr.setFormats(ZXing::BarcodeFormat::QRCode);
    qr.setTryHarder(true);
    qr.setTryDownscale(false);
    for (const QRect& part : parts(gray.size()))
        take(ZXing::ReadBarcodes(ZXing::ImageView(gray.constScanLine(part.top()) + part.left(), part.width(),
                                                  part.height(), ZXing::ImageFormat::Lum,
                                                  int(gray.bytesPerLine())),
                                 qr),
             part.top());
    // Bars are read row by row, so many on one page do not disturb each other: the whole page at once,
    // also turned by 90 degrees.
    ZXing::DecodeHints bars;
    bars.setFormats(ZXing::BarcodeFormat::Code128);
    bars.setTryHarder(true);
    bars.setTryRotate(true);
    bars.setTryDownscale(false);
    take(ZXing::ReadBarcodes(ZXing::ImageView(gray.constBits(), gray.width(), gray.height(),
                                              ZXing::ImageFormat::Lum, int(gray.bytesPerLine())),
                             bars),
         0);
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList numbers;
    for (const auto& f : found)
        numbers << f.second;
    return numbers;
}

} // namespace labels
