#pragma once

#include "ScanSettings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <variant>

namespace scan {

// Turns what the scanning dialog's settings hold into a scan request, with its checks in the
// dialog's order; the first failing check gives its message.
class ScanRequest
{
public:
    struct Input
    {
        QString scanner;
        QString color;    // "BW", "Gray", "Palette", "RGB"
        QString transfer; // "Native", "Memory"
        QString dpi;
        QString pageSize; // an entry of the page-size list, "None" or empty
        // Left, top, right and bottom of the frame in unit, decimal comma; blanks are unfilled places.
        std::array<QString, 4> frame;
        QString unit; // "inches", "centimeters", "picas", "points", "twips", "pixels"
        bool feeder = false;
        bool duplex = false;
    };

    static QStringList colorNames();
    static QStringList transferNames();
    static QStringList unitNames();

    // The settings, or the message to show (caption "Figyelem:").
    static std::variant<ScanSettings, QString> parse(const Input& input);
    // Millimetres per unit at the given resolution; 0 for an unknown unit.
    static double millimetresPer(const QString& unit, int dpi);
};

} // namespace scan
