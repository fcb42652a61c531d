/*
 * Copies page pixels into new library images and back, converting between the page's rows (packed
 * bits, one byte per gray pixel, or three bytes per colour pixel) and the library's rows of 32-bit
 * words. PixHolder owns one library image and destroys it in its destructor or when it is given
 * another; fromPix uses it for a temporary swapped copy.
 */
#include "PixBridge.h"

#include <allheaders.h>

#include <cstring>

namespace scan {

PixHolder::~PixHolder()
{
    if (m_pix) pixDestroy(&m_pix);
}

void PixHolder::reset(Pix* pix)
{
    // pixDestroy clears m_pix through the pointer it receives, and then the holder takes the new
    // image; a null pix just leaves the holder empty.
    if (m_pix) pixDestroy(&m_pix);
    m_pix = pix;
}

Pix* PixBridge::toPix(const ScanPage& page)
{
    if (page.isNull()) return nullptr;
    // Mono pages become 1-bit images and Gray pages 8-bit; every other format becomes 32-bit,
    // filled from three bytes per pixel.
    const int depth = page.format() == ScanPage::Format::Mono   ? 1
                      : page.format() == ScanPage::Format::Gray ? 8
                                                                : 32;
    PIX* pix = pixCreateNoInit(page.width(), page.height(), depth);
    if (!pix) return nullptr;
    pixSetResolution(pix, page.dpi(), page.dpi());
    l_uint32* data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    const char* source = page.data().constData();
    // Colour rows are written word by word through composeRGBPixel, so they need no byte swap and
    // return here.
    if (depth == 32) {
        for (int y = 0; y < page.height(); ++y) {
            const auto* in =
                reinterpret_cast<const unsigned char*>(source + qsizetype(y) * page.bytesPerLine());
            l_uint32* out = data + qsizetype(y) * wpl;
            for (int x = 0; x < page.width(); ++x, in += 3)
                composeRGBPixel(in[0], in[1], in[2], out + x);
        }
        return pix;
    }
    // Packed bytes of one row, rounded up: a 1001-pixel mono row takes (1001 + 7) / 8 = 126 bytes.
    // The rest of the row's wpl words is zeroed, because the image was created without clearing.
    const int rowBytes = (page.width() * depth + 7) / 8;
    for (int y = 0; y < page.height(); ++y) {
        auto* out = reinterpret_cast<char*>(data + qsizetype(y) * wpl);
        std::memcpy(out, source + qsizetype(y) * page.bytesPerLine(), size_t(rowBytes));
        std::memset(out + rowBytes, 0, size_t(wpl * 4 - rowBytes));
    }
    // The library keeps the bytes of each 32-bit word in big-endian order.
    pixEndianByteSwap(pix);
    return pix;
}

ScanPage PixBridge::fromPix(Pix* pix, int dpi)
{
    if (!pix) return {};
    const int width = pixGetWidth(pix);
    const int height = pixGetHeight(pix);
    const int depth = pixGetDepth(pix);
    const int wpl = pixGetWpl(pix);
    // Each word is split into red, green and blue and stored as three bytes, with rows packed and
    // no padding: 100 pixels make 300 bytes.
    if (depth == 32) {
        const int bytesPerLine = width * 3;
        QByteArray bytes(qsizetype(bytesPerLine) * height, Qt::Uninitialized);
        const l_uint32* data = pixGetData(pix);
        for (int y = 0; y < height; ++y) {
            const l_uint32* in = data + qsizetype(y) * wpl;
            auto* out = reinterpret_cast<unsigned char*>(bytes.data() + qsizetype(y) * bytesPerLine);
            for (int x = 0; x < width; ++x, out += 3) {
                l_int32 r = 0, g = 0, b = 0;
                extractRGBValues(in[x], &r, &g, &b);
                out[0] = static_cast<unsigned char>(r);
                out[1] = static_cast<unsigned char>(g);
                out[2] = static_cast<unsigned char>(b);
            }
        }
        return ScanPage(ScanPage::Format::Color, width, height, bytesPerLine, std::move(bytes), dpi);
    }
    if (depth != 1 && depth != 8) return {};
    // The swap is made on a copy, so the caller's image is left as it was; the holder destroys the
    // copy on every return below.
    PixHolder swapped(pixEndianByteSwapNew(pix));
    if (!swapped.get()) return {};
    const int bytesPerLine = (width * depth + 7) / 8;
    QByteArray bytes(qsizetype(bytesPerLine) * height, Qt::Uninitialized);
    const l_uint32* data = pixGetData(swapped.get());
    for (int y = 0; y < height; ++y)
        std::memcpy(bytes.data() + qsizetype(y) * bytesPerLine, data + qsizetype(y) * wpl,
                    size_t(bytesPerLine));
    return ScanPage(depth == 1 ? ScanPage::Format::Mono : ScanPage::Format::Gray, width, height, bytesPerLine,
                    std::move(bytes), dpi);
}

} // namespace scan
