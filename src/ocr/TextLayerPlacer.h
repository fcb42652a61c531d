#pragma once

#include "RecognizedPage.h"

#include <QByteArray>
#include <QRectF>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <string>
#include <vector>

namespace ocr {

// Lays recognised text layers over the page images of one document being built with qpdf, so a
// reader finds, selects and copies the words where the image shows them. Lives as long as the
// document: qpdf copies the layers' stream data only when the document is written.
class TextLayerPlacer
{
public:
    explicit TextLayerPlacer(QPDF& document) : m_document(document) {}

    // Adds the page's text layer to resources (as the form /OcrText) and returns the content that
    // draws it over an image drawn into imageRect (points, the page's own coordinates, origin at the
    // bottom left). Empty when the page has no layer. Throws qpdf's exceptions for a broken layer.
    std::string place(QPDFObjectHandle resources, const RecognizedPage& page, const QRectF& imageRect);

private:
    struct Source
    {
        QByteArray bytes;
        std::unique_ptr<QPDF> pdf;
    };

    QPDF& m_document;
    std::vector<Source> m_sources;
};

} // namespace ocr
