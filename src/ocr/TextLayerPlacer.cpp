#include "TextLayerPlacer.h"

#include <QString>
#include <QTransform>

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace ocr {

namespace {

std::string number(double value)
{
    return QString::number(value, 'f', 4).toStdString();
}

} // namespace

std::string TextLayerPlacer::place(QPDFObjectHandle resources, const RecognizedPage& page,
                                   const QRectF& imageRect)
{
    if (!page.recognized() || page.textLayer.isEmpty()) return {};
    Source source{page.textLayer, std::make_unique<QPDF>()};
    source.pdf->processMemoryFile("text layer", source.bytes.constData(), size_t(source.bytes.size()));
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*source.pdf).getAllPages();
    if (pages.empty()) return {};
    QPDFPageObjectHelper layerPage = pages.front();
    const QPDFObjectHandle::Rectangle box = layerPage.getMediaBox().getArrayAsRectangle();
    const double layerWidth = box.urx - box.llx;
    const double layerHeight = box.ury - box.lly;
    if (layerWidth <= 0 || layerHeight <= 0) return {};
    QPDFObjectHandle form = m_document.copyForeignObject(layerPage.getFormXObjectForPage());
    m_sources.push_back(std::move(source));

    // The layer's page is the deskewed image at its size; it is scaled onto the image's rectangle and
    // turned back about the rectangle's centre by the angle the image was turned before recognition
    // (clockwise on the page is negative in the page's upward coordinates, so back is positive).
    QTransform placement;
    placement.translate(imageRect.center().x(), imageRect.center().y());
    placement.rotate(page.deskewDegrees);
    placement.translate(-imageRect.width() / 2, -imageRect.height() / 2);
    placement.scale(imageRect.width() / layerWidth, imageRect.height() / layerHeight);
    placement.translate(-box.llx, -box.lly);

    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    if (!xobjects.isDictionary()) {
        xobjects = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
    }
    xobjects.replaceKey("/OcrText", form);
    return "q " + number(placement.m11()) + " " + number(placement.m12()) + " " + number(placement.m21()) +
           " " + number(placement.m22()) + " " + number(placement.dx()) + " " + number(placement.dy()) +
           " cm /OcrText Do Q\n";
}

} // namespace ocr
