#include "LabelCodes.h"

#include "PayloadForm.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <stdexcept>

namespace labels {

namespace {

// Medium error correction: a label survives a smudge or a fold, and the modules stay large enough to
// be read from a 150 dpi scan.
constexpr int QrErrorCorrection = 4;

} // namespace

LabelCodes LabelCodes::of(const QString& number)
{
    LabelCodes codes;
    const std::string text = number.toStdString();
    try {
        const ZXing::BitMatrix qr = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setEncoding(ZXing::CharacterSet::UTF8)
                                        .setEccLevel(QrErrorCorrection)
                                        .setMargin(0)
                                        .encode(text, 0, 0);
        codes.qrSize = qr.width();
        codes.qr.resize(size_t(qr.width()) * size_t(qr.height()));
        for (int y = 0; y < qr.height(); ++y)
            for (int x = 0; x < qr.width(); ++x)
                codes.qr[size_t(y) * size_t(qr.width()) + size_t(x)] = qr.get(x, y);
    } catch (const std::exception&) {
        // Too long for a QR code: a registration number never is, so the label carries the text alone.
        codes.qrSize = 0;
        codes.qr.clear();
    }
    if (!PayloadForm::fitsCode128(number)) return codes;
    try {
        const ZXing::BitMatrix bars =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(text, 0, 1);
        for (int x = 0; x < bars.width(); ++x)
            codes.code128.push_back(bars.get(x, 0));
    } catch (const std::exception&) {
        codes.code128.clear();
    }
    return codes;
}

} // namespace labels
