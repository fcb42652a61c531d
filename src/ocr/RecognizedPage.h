#pragma once

#include <QByteArray>
#include <QString>

namespace ocr {

// What recognising one page gave.
struct RecognizedPage
{
    enum class Outcome
    {
        Recognized,
        // Refused or failed (the reason in problem): the page keeps no text.
        Failed,
        // The caller asked to stop before the page was done.
        Stopped
    };

    Outcome outcome = Outcome::Failed;
    // The page's text, lines ending in '\n' (may be empty for a page without writing).
    QString text;
    // A one-page PDF holding only invisible text, laid out on the page as the deskewed image is;
    // its page is the image's size at its resolution.
    QByteArray textLayer;
    // Degrees the image was turned by before recognition, clockwise as seen on the page; the text
    // layer is turned back by as much when it is laid over the image as scanned.
    double deskewDegrees = 0;
    QString problem;

    bool recognized() const { return outcome == Outcome::Recognized; }
};

} // namespace ocr
