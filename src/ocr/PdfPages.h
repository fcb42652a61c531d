#pragma once

#include "PixPtr.h"

#include <QString>

#include <memory>

namespace poppler {
class document;
}

namespace ocr {

// A PDF document read page by page for the text cache: the text a page already holds, or its
// picture at 300 dpi to recognise. Password-protected and broken documents are refused.
class PdfPages
{
public:
    explicit PdfPages(QString path);
    ~PdfPages();

    // Empty when the document can be read; otherwise why not. Call before the other functions.
    QString open();
    int pageCount() const;
    // The page's own text (empty for a scanned page without a text layer).
    QString text(int index) const;
    // The page drawn in gray at 300 dpi; null with problem set when it cannot be drawn.
    PixPtr picture(int index, QString& problem) const;

    static bool handles(const QString& path);

private:
    QString m_path;
    std::unique_ptr<poppler::document> m_document;
};

} // namespace ocr
