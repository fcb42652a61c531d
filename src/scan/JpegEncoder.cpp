/*
 * Encodes a page to JPEG in memory with libjpeg. The library's error exit is replaced by a longjmp
 * back into encode, so any library failure returns an empty array. Colour pages go in as RGB and
 * gray pages as one channel. 1-bit pages are widened row by row into 8-bit gray. libjpeg's memory
 * destination allocates the output with malloc, which is why it is released with std::free.
 */
#include "JpegEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace scan {

namespace {

// jpeg_error_mgr must come first so that the pointer in info->err can be cast back to the whole
// struct in onError.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info)
{
    // Never returns to libjpeg: control resumes at the setjmp in encode with the value 1.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings and trace messages are dropped instead of being printed.
void onMessage(j_common_ptr) {}

} // namespace

QByteArray JpegEncoder::encode(const ScanPage& page, int quality)
{
    if (page.isNull()) return {};
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = onMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // One row buffer for the 1-bit case, set up before the jump point so longjmp leaves it intact.
    std::vector<unsigned char> row(page.format() == ScanPage::Format::Mono ? size_t(page.width()) : 0);
    // Reached a second time only through onError. The compressor and any partly grown buffer are
    // released, and the result is empty.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    // libjpeg allocates and grows buffer and keeps size up to date as compressed data is produced.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(page.width());
    info.image_height = JDIMENSION(page.height());
    const bool color = page.format() == ScanPage::Format::Color;
    info.input_components = color ? 3 : 1;
    info.in_color_space = color ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    // Out-of-range qualities are clamped: 0 -> 1, 150 -> 100.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    // Unit 1 means dots per inch; a page with no resolution is stamped 72 dpi.
    info.density_unit = 1;
    info.X_density = UINT16(page.dpi() > 0 ? page.dpi() : 72);
    info.Y_density = info.X_density;
    jpeg_start_compress(&info, TRUE);
    const auto* data = reinterpret_cast<const unsigned char*>(page.data().constData());
    while (info.next_scanline < info.image_height) {
        const unsigned char* line = data + qsizetype(info.next_scanline) * page.bytesPerLine();
        if (page.format() == ScanPage::Format::Mono) {
            for (int x = 0; x < page.width(); ++x)
                row[size_t(x)] = (line[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255;
            line = row.data();
        }
        // libjpeg's row type is non-const, but the samples are only read.
        auto* rowPointer = const_cast<JSAMPROW>(line);
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray result(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return result;
}

} // namespace scan
