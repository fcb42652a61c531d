#pragma once

#include "PixPtr.h"

#include <QString>

namespace ocr {

// A stored or linked image file (JPEG, TIFF with all its pages, BMP, PNG) read page by page for
// recognition. Files that are empty, unreadable or too large are refused before their pixels are
// decoded, with a message naming the file.
class ImageFile
{
public:
    explicit ImageFile(QString path) : m_path(std::move(path)) {}

    // Empty when the file can be read; otherwise why not. Call before the other functions.
    QString open();
    int pageCount() const { return m_pages; }
    // Page index (0-based) as an image of depth 1, 8 or 32 without a colour map, with its stored
    // resolution; null with problem set when it cannot be read.
    PixPtr page(int index, QString& problem) const;

    // Whether the name's extension is one of the image types read here.
    static bool handles(const QString& path);

private:
    QString m_path;
    bool m_tiff = false;
    int m_pages = 0;
};

} // namespace ocr
