#pragma once

#include "ScanPage.h"

#include <QByteArray>

namespace scan {

// Baseline JPEG of a page at quality 1-100 (1-bit pages are written as gray). Empty on failure.
class JpegEncoder
{
public:
    static QByteArray encode(const ScanPage& page, int quality);
};

} // namespace scan
