/*
 * Assembles a PDF from scanned pages with qpdf. When text recognition is on, all pages are
 * recognised first. Each page then gets its own sheet of the chosen paper, holding the page as a
 * JPEG image with the recognised text placed by TextLayerPlacer. Document information and optional
 * R6 encryption follow. The whole file is written to memory and then saved through QSaveFile. qpdf
 * exceptions become the returned message.
 */
#include "PdfDocumentWriter.h"

#include "JpegEncoder.h"
#include "PdfPaper.h"
#include "PixBridge.h"

#include "ocr/PageBatch.h"
#include "ocr/TextLayerPlacer.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>

namespace scan {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("scan::PdfDocumentWriter", text);
}

// Content-stream operands use three fixed decimals and no locale separators: 595.2756 ->
// "595.276".
std::string number(double value)
{
    return QString::number(value, 'f', 3).toStdString();
}

// DCTDecode keeps the JPEG bytes as they are, so this dictionary must match what JpegEncoder
// wrote. That means 8 bits per component, RGB for colour pages, and gray for gray and 1-bit pages
// alike, since 1-bit rows are widened to gray.
QPDFObjectHandle imageObject(QPDF& pdf, const ScanPage& page, const QByteArray& jpeg)
{
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf);
    QPDFObjectHandle dict = image.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(page.width()));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(page.height()));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey(
        "/ColorSpace",
        QPDFObjectHandle::newName(page.format() == ScanPage::Format::Color ? "/DeviceRGB" : "/DeviceGray"));
    image.replaceStreamData(jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
    return image;
}

std::vector<ocr::RecognizedPage> recognize(const QList<ScanPage>& pages,
                                           const PdfDocumentWriter::Progress& progress,
                                           const std::atomic_bool* stop)
{
    // The batch receives each page's image through the index callback, along with the stop flag
    // and progress.
    return ocr::PageBatch::recognize(
        int(pages.size()), [&pages](int index) { return ocr::PixPtr(PixBridge::toPix(pages[index])); }, stop,
        progress);
}

} // namespace

QString PdfDocumentWriter::pagesWithoutTextMessage(const Recognition& recognition)
{
    if (recognition.pagesWithoutText.isEmpty()) return {};
    QStringList numbers;
    for (int page : recognition.pagesWithoutText)
        numbers << QString::number(page) + QLatin1Char('.');
    return tr("A szövegfelismerés nem sikerült, ezek az oldalak szöveg nélkül kerültek a dokumentumba: %1 "
              "(%2)")
        .arg(numbers.join(QStringLiteral(", ")), recognition.problem);
}

QString PdfDocumentWriter::write(const QList<ScanPage>& pages, const QString& path,
                                 const PdfSettings& settings, const Progress& progress,
                                 Recognition* recognition)
{
    std::optional<QSizeF> paper = PdfPaper::size(settings.paper);
    if (!paper) return tr("Hibás a dokumentum papír méret adata !!!");
    // Landscape swaps width and height of the paper.
    if (settings.landscape) paper = paper->transposed();
    const double pageWidth = paper->width();
    const double pageHeight = paper->height();
    std::vector<ocr::RecognizedPage> texts;
    if (settings.recognizeText) {
        texts = recognize(pages, progress, recognition ? recognition->stop : nullptr);
        for (size_t index = 0; index < texts.size(); ++index) {
            // One stopped page abandons the whole document before anything is built; the empty
            // return carries no error.
            if (texts[index].outcome == ocr::RecognizedPage::Outcome::Stopped) {
                if (recognition) recognition->stopped = true;
                return {};
            }
            // Failed pages are still written, just without text. index + 1 is the number shown to
            // the user, and only the first problem is kept.
            if (!texts[index].recognized() && recognition) {
                recognition->pagesWithoutText << int(index) + 1;
                if (recognition->problem.isEmpty()) recognition->problem = texts[index].problem;
            }
        }
    }
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFPageDocumentHelper document(pdf);
        ocr::TextLayerPlacer layers(pdf);
        int done = 0;
        for (const ScanPage& page : pages) {
            const QByteArray jpeg = JpegEncoder::encode(page, settings.quality);
            if (jpeg.isEmpty()) return tr("A kép nem alakítható át JPEG formátumba !!!");
            // Pixels become PDF points at 72 per inch, so a 2480 x 3508 page at 300 dpi is 595.2 x
            // 841.9 points. A page with no resolution counts as 72 dpi, one point per pixel.
            const double dpi = page.dpi() > 0 ? page.dpi() : 72.0;
            double width = page.width() * 72.0 / dpi;
            double height = page.height() * 72.0 / dpi;
            // The room after a margin is at least 1 point, so even a margin wider than the paper
            // leaves a positive scale.
            const double roomWidth = std::max(1.0, pageWidth - settings.left);
            const double roomHeight = std::max(1.0, pageHeight - settings.top);
            // Pictures are only ever shrunk, keeping their aspect. A 595.2-wide picture with 500
            // points of room gets scale 0.84; a picture that fits keeps scale 1.
            const double scale = std::min({1.0, roomWidth / width, roomHeight / height});
            width *= scale;
            height *= scale;
            const double x = settings.left;
            // PDF's origin is bottom-left, so the top margin is measured down from the paper's
            // top. Paper 841.9 high, top 20 and a picture 800 high give y = 21.9.
            const double y = pageHeight - settings.top - height;

            QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
            xobjects.replaceKey("/Im1", imageObject(pdf, page, jpeg));
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
            // The text goes first, under the image: it is invisible anyway.
            const std::string text =
                texts.empty() ? std::string()
                              : layers.place(resources, texts[size_t(done)], QRectF(x, y, width, height));
            // cm maps the image's unit square to width x height at x, y. q and Q confine that
            // transform to the image.
            const std::string content = text + "q " + number(width) + " 0 0 " + number(height) + " " +
                                        number(x) + " " + number(y) + " cm /Im1 Do Q\n";
            QPDFObjectHandle pageObject = QPDFObjectHandle::newDictionary();
            pageObject.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            pageObject.replaceKey("/MediaBox", QPDFObjectHandle::newArray(
                                                   QPDFObjectHandle::Rectangle(0, 0, pageWidth, pageHeight)));
            pageObject.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
            pageObject.replaceKey("/Resources", resources);
            // false appends, so pages keep their order.
            document.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(pageObject)), false);
            ++done;
            // When recognition ran, progress came from the batch, so per-page reports happen only
            // without it.
            if (progress && texts.empty()) progress(done);
        }

        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        const auto put = [&info](const char* key, const QString& value) {
            const QString trimmed = value.trimmed();
            if (!trimmed.isEmpty())
                info.replaceKey(key, QPDFObjectHandle::newUnicodeString(trimmed.toStdString()));
        };
        put("/Title", settings.title);
        put("/Author", settings.author);
        put("/Subject", settings.subject);
        put("/Keywords", settings.keywords);
        info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("Parvela"));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));

        QPDFWriter writer(pdf);
        // Written to memory first, so the file is touched only after the whole document was built.
        writer.setOutputMemory();
        const QString password = settings.password.trimmed();
        if (!password.isEmpty()) {
            const std::string secret = password.toStdString();
            // The same password opens the document and owns it: every permission is granted anyway.
            writer.setR6EncryptionParameters(secret.c_str(), secret.c_str(), true, true, true, true, true,
                                             true, qpdf_r3p_full, true);
        }
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        QSaveFile file(path);
        const auto size = qint64(buffer->getSize());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(buffer->getBuffer()), size) != size || !file.commit())
            return file.errorString();
    } catch (const std::exception& error) {
        // qpdf reports failures as exceptions; their text is returned as the problem.
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}

} // namespace scan
