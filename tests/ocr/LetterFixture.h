#pragma once

#include "ocr/PixPtr.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Hungarian office letters drawn as a scanner would deliver them: A4 gray at 300 dpi, turned by
// 1.5 degrees, with mild noise. Shared by the accuracy test and the recognition benchmark.
namespace letters {

struct Letter
{
    QString family;
    int pointSize;
    QStringList lines;

    // The words as written, separated by single spaces (what recognition is compared with).
    QString text() const;
};

// Three letters: DejaVu Serif 12 pt, DejaVu Sans 10 pt, DejaVu Serif 11 pt. Together they hold the
// whole Hungarian alphabet in both cases (ő ű Ő Ű too), numbers, dates and registration numbers.
QList<Letter> all();

// The letter drawn on a page; skewDegrees clockwise, noise a fixed pseudo-random pattern.
QImage render(const Letter& letter, double skewDegrees = 1.5, bool noise = true);

// A gray page as Leptonica's image, at 300 dpi.
ocr::PixPtr toPix(const QImage& gray);

// Character and word accuracy of recognised text against the source: 1 - edit distance / length,
// over characters and over words, after runs of white space are made single spaces.
struct Accuracy
{
    double characters = 0;
    double words = 0;
};
Accuracy accuracy(const QString& source, const QString& recognized);

} // namespace letters
