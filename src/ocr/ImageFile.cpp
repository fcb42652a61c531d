/*
 * Reads image files through Leptonica. open() checks the file and its header and counts TIFF
 * pages. page() decodes one page, reduces it with plain() to depth 1, 8 or 32, and checks its size
 * again.
 */
#include "ImageFile.h"

#include "PageRecognizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <allheaders.h>

#include <cstdio>

namespace ocr {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ocr::ImageFile", text);
}

// Colour maps and odd depths become plain gray or colour pixels; 1-bit pages stay 1-bit.
PixPtr plain(PixPtr image)
{
    if (!image) return image;
    // pixRemoveColormap reads the old image before reset frees it; a null result is caught by the
    // next check.
    if (pixGetColormap(image.get())) image.reset(pixRemoveColormap(image.get(), REMOVE_CMAP_BASED_ON_SRC));
    if (!image) return image;
    switch (pixGetDepth(image.get())) {
    case 1:
    case 8:
    case 32:
        return image;
    case 24:
        return PixPtr(pixConvert24To32(image.get()));
    default:
        // Other depths, such as 2, 4 or 16 bits, become 8-bit gray; the old image is freed when
        // image goes out of scope.
        return PixPtr(pixConvertTo8(image.get(), 0));
    }
}

} // namespace

bool ImageFile::handles(const QString& path)
{
    static const QStringList types{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("tif"),
                                   QStringLiteral("tiff"), QStringLiteral("bmp"),  QStringLiteral("png")};
    // Case does not matter, so "scan.TIF" is handled.
    return types.contains(QFileInfo(path).suffix().toLower());
}

QString ImageFile::open()
{
    // Cleared first so a refused file reports no pages.
    m_pages = 0;
    const QFileInfo info(m_path);
    if (!info.exists() || !info.isFile()) return tr("Az állomány nem található: %1").arg(m_path);
    if (info.size() == 0) return tr("Az állomány üres: %1").arg(m_path);
    const QByteArray name = QFile::encodeName(m_path);
    l_int32 format = IFF_UNKNOWN;
    l_int32 width = 0;
    l_int32 height = 0;
    // Only the header is read here, so a huge image is refused before its pixels take any memory.
    if (pixReadHeader(name.constData(), &format, &width, &height, nullptr, nullptr, nullptr) != 0 ||
        format == IFF_UNKNOWN)
        return tr("Az állomány nem olvasható képként: %1").arg(m_path);
    if (const QString problem = PageRecognizer::sizeProblem(width, height); !problem.isEmpty())
        return problem + QStringLiteral(" ") + m_path;
    // The TIFF compression variants lie in this range of format codes.
    m_tiff = format >= IFF_TIFF && format <= IFF_TIFF_JPEG;
    m_pages = 1;
    if (m_tiff) {
        FILE* stream = std::fopen(name.constData(), "rb");
        if (!stream) return tr("Az állomány nem olvasható: %1").arg(m_path);
        l_int32 count = 0;
        const bool counted = tiffGetCount(stream, &count) == 0;
        std::fclose(stream);
        if (!counted || count < 1) return tr("Az állomány nem olvasható képként: %1").arg(m_path);
        m_pages = count;
    }
    return {};
}

PixPtr ImageFile::page(int index, QString& problem) const
{
    const QByteArray name = QFile::encodeName(m_path);
    PixPtr image;
    // An index outside 0..pageCount()-1, or a call before a successful open(), leaves image null
    // and yields the unreadable message.
    if (index >= 0 && index < m_pages) {
        image.reset(m_tiff ? pixReadTiff(name.constData(), index) : pixRead(name.constData()));
    }
    image = plain(std::move(image));
    if (!image) {
        problem = tr("Az állomány nem olvasható képként: %1").arg(m_path);
        return image;
    }
    // Checked on the decoded page too, since open() read only one header while a TIFF may hold
    // pages of other sizes.
    if (const QString tooLarge =
            PageRecognizer::sizeProblem(pixGetWidth(image.get()), pixGetHeight(image.get()));
        !tooLarge.isEmpty()) {
        problem = tooLarge + QStringLiteral(" ") + m_path;
        image.reset();
    }
    return image;
}

} // namespace ocr
