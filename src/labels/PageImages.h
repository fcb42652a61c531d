#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace labels {

// The pages of a scanned document file as images: every frame of an image file (a multi-page TIFF
// has several), every page of a PDF rendered in gray.
class PageImages
{
public:
    // Resolution PDF pages are rendered at: codes printed at the usual size read well from it.
    static constexpr int PdfDpi = 200;

    // false, with error set, when the file cannot be read as an image or a PDF.
    static bool load(const QString& path, std::vector<QImage>& pages, QString& error);
};

} // namespace labels
