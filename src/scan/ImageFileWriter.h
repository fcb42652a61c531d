#pragma once

#include "ScanPage.h"

#include <QString>

#include <optional>

namespace scan {

// Writes scanned pages as image files. Each file is written to a temporary file beside it and
// renamed when complete, so a failed write never leaves half a picture under the chosen name.
class ImageFileWriter
{
public:
    enum class Type
    {
        Jpeg,
        Bmp,
        Tiff
    };

    // The type named by the file's extension (.jpg/.jpeg, .bmp, .tif/.tiff, any letter case).
    static std::optional<Type> typeOf(const QString& path);
    // "scan.jpg", 2 -> "scan_2.jpg": the name for page k when every page is saved.
    static QString numberedName(const QString& path, int k);

    // Empty on success, else the system's reason.
    static QString write(const ScanPage& page, const QString& path, Type type);

    // Quality of the JPEG files written here.
    static constexpr int jpegQuality = 85;
};

} // namespace scan
