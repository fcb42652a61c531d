#pragma once

#include <QString>

namespace scan {

// What the PDF dialog hands to the writer. The password lives only here, for the one write.
struct PdfSettings
{
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString paper = QStringLiteral("A4");
    bool landscape = false;
    // Position of the image's top left corner on the page, in points from the page's top left.
    int left = 0;
    int top = 0;
    int quality = 80;
    // "Szövegfelismerés (OCR)": an invisible text layer under each page image.
    bool recognizeText = true;
    // Empty: no protection. Otherwise AES-256 with every permission allowed.
    QString password;
};

} // namespace scan
