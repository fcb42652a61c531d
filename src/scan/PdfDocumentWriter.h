#pragma once

#include "PdfSettings.h"
#include "ScanPage.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

namespace scan {

// Writes pages into one PDF document, one JPEG image per page, with the document information and an
// optional password. The document is written to a temporary file beside the target and renamed
// over it only when complete.
//
// Each image is drawn at its physical size (its pixels at the resolution it was scanned at) with its
// top left corner at the margins; an image larger than the room left on the page is scaled down to
// fit it, keeping its proportions.
//
// With text recognition on, the pages are recognised first (side by side on the recognition
// workers) and each page gets its text as an invisible layer under the image; a page whose
// recognition fails is written without text.
class PdfDocumentWriter
{
public:
    // Called with the number of pages done (recognised, or written when there is no recognition);
    // during recognition on a worker thread, one call at a time.
    using Progress = std::function<void(int done)>;

    // Recognition's part of one write: a request to stop, and the pages left without text.
    struct Recognition
    {
        // When set, recognition stops and nothing is written.
        const std::atomic_bool* stop = nullptr;
        bool stopped = false;
        // 1-based numbers of the pages written without text, with the first reason.
        QList<int> pagesWithoutText;
        QString problem;
    };

    // Empty on success (or after a stop: see recognition), else the reason from the PDF library or
    // the file system.
    static QString write(const QList<ScanPage>& pages, const QString& path, const PdfSettings& settings,
                         const Progress& progress = {}, Recognition* recognition = nullptr);

    // The one message naming the pages left without text; empty when there are none.
    static QString pagesWithoutTextMessage(const Recognition& recognition);
};

} // namespace scan
