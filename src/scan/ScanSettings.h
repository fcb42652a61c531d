#pragma once

#include <QRectF>

#include <optional>

namespace scan {

// One scan request in the scanner's own terms, as the scanning dialog worked it out.
struct ScanSettings
{
    enum class Color
    {
        BlackWhite, // 1 bit per pixel: the device's line-art mode, else gray at depth 1
        Gray,       // 8 bits per pixel
        Color       // 3 x 8 bits per pixel
    };

    Color color = Color::Gray;
    int dpi = 100;
    // Scan area in millimetres from the top left of the scan bed (left, top, width, height); none: the
    // whole area the device can scan.
    std::optional<QRectF> areaMm;
    // Pull pages from the document feeder until it is empty (else one page from the flatbed).
    bool feeder = false;
    // Both sides of each sheet, when the feeder can do it.
    bool duplex = false;
};

} // namespace scan
