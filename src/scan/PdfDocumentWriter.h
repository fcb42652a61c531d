#pragma once

#include "PdfSettings.h"
#include "ScanPage.h"

#include <QList>
#include <QString>

#include <functional>

namespace scan {

// Writes pages into one PDF document, one JPEG image per page, with the document information and an
// optional password. The document is written to a temporary file beside the target and renamed
// over it only when complete.
//
// Each image is drawn at its physical size (its pixels at the resolution it was scanned at) with its
// top left corner at the margins; an image larger than the room left on the page is scaled down to
// fit it, keeping its proportions.
class PdfDocumentWriter
{
public:
    // Called after each page with the number of pages done.
    using Progress = std::function<void(int done)>;

    // Empty on success, else the reason from the PDF library or the file system.
    static QString write(const QList<ScanPage>& pages, const QString& path, const PdfSettings& settings,
                         const Progress& progress = {});
};

} // namespace scan
