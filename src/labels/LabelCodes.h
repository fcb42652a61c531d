#pragma once

#include <QString>

#include <vector>

namespace labels {

// The codes of one label as modules, ready to be drawn at any size: the QR code (square, quiet zone
// not included) and the Code 128 bars (one row, quiet zones not included).
struct LabelCodes
{
    int qrSize = 0;            // modules per side; 0: no QR code could be made
    std::vector<bool> qr;      // qrSize × qrSize, row by row, true = dark
    std::vector<bool> code128; // true = dark module; empty when the number is not plain ASCII

    // The codes holding number exactly, as UTF-8 text.
    static LabelCodes of(const QString& number);
};

} // namespace labels
