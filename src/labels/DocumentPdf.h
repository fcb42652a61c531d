#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace labels {

// Scanned pages as one PDF document, each page the size of its image at its resolution (200 dpi
// when the image does not say), for storing on a registration.
class DocumentPdf
{
public:
    static constexpr int AssumedDpi = 200;

    // false when the file could not be written.
    static bool write(const std::vector<QImage>& pages, const QString& path);
};

} // namespace labels
