#pragma once

#include "ScanPage.h"

#include <QString>

#include <optional>

namespace scan {

// The clean-up operations offered on a scanned page. Each returns the new page, or nothing when the
// image library failed (then error() tells why).
class PageOperations
{
public:
    // Clockwise by 0, 90, 180 or 270 degrees; other angles are refused.
    static std::optional<ScanPage> rotate(const ScanPage& page, int degrees);
    // Whitens the dark frame a scanner lid leaves around the paper: every dark area that touches the
    // edge of the image.
    static std::optional<ScanPage> removeBorder(const ScanPage& page);
    // Removes specks: on 1-bit pages black spots smaller than 3 x 3 pixels, on gray and colour pages
    // through a 3 x 3 median filter.
    static std::optional<ScanPage> reduceNoise(const ScanPage& page);

    static QString lastError();
};

} // namespace scan
