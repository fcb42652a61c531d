/*
 * Turns a scanned page into JPEG, BMP or TIFF bytes entirely in memory and only then hands them to
 * QSaveFile, so an encoding failure is reported before any file is touched. typeOf picks the type
 * from the extension and numberedName derives per-page names. write sends JPEG to JpegEncoder, BMP
 * to Qt's image writer and TIFF to Leptonica through PixBridge.
 */
#include "ImageFileWriter.h"

#include "JpegEncoder.h"
#include "PixBridge.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <allheaders.h>

#include <cstdlib>

namespace scan {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("scan::ImageFileWriter", text);
}

// Mono pages get CCITT Group 4 compression, which suits only 1-bit images; gray and colour pages
// get ZIP. If conversion or encoding fails the result is empty, which write reports as an
// unconvertible image.
QByteArray tiffBytes(const ScanPage& page)
{
    PixHolder pix(PixBridge::toPix(page));
    if (!pix.get()) return {};
    l_uint8* data = nullptr;
    size_t size = 0;
    const int compression = page.format() == ScanPage::Format::Mono ? IFF_TIFF_G4 : IFF_TIFF_ZIP;
    if (pixWriteMemTiff(&data, &size, pix.get(), compression) != 0) return {};
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Leptonica allocated the output, so it is released with lept_free once copied into the
    // QByteArray.
    lept_free(data);
    return bytes;
}

QByteArray bmpBytes(const ScanPage& page)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!page.toImage().save(&buffer, "BMP")) return {};
    return bytes;
}

} // namespace

std::optional<ImageFileWriter::Type> ImageFileWriter::typeOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg") return Type::Jpeg;
    if (suffix == u"bmp") return Type::Bmp;
    if (suffix == u"tif" || suffix == u"tiff") return Type::Tiff;
    return std::nullopt;
}

QString ImageFileWriter::numberedName(const QString& path, int k)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // With no extension the number is simply appended: "scan", 3 -> "scan_3".
    if (suffix.isEmpty()) return path + QLatin1Char('_') + QString::number(k);
    // The suffix and its dot are cut from the full path, so directories and inner dots stay:
    // "/a/archive.tar.gz", 2 -> "/a/archive.tar_2.gz".
    const QString stem = path.left(path.size() - suffix.size() - 1);
    return stem + QLatin1Char('_') + QString::number(k) + QLatin1Char('.') + suffix;
}

QString ImageFileWriter::write(const ScanPage& page, const QString& path, Type type)
{
    QByteArray bytes;
    switch (type) {
    case Type::Jpeg:
        bytes = JpegEncoder::encode(page, jpegQuality);
        break;
    case Type::Bmp:
        bytes = bmpBytes(page);
        break;
    case Type::Tiff:
        bytes = tiffBytes(page);
        break;
    }
    // Empty bytes mean the encoder failed; this returns before QSaveFile opens, so nothing on disk
    // changes.
    if (bytes.isEmpty()) return tr("A kép nem alakítható át a kért formátumba !!!");
    QSaveFile file(path);
    // On a short write or failed commit, QSaveFile's own message is returned.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace scan
