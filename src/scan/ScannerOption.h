#pragma once

#include <QString>
#include <QStringList>

namespace scan {

// One setting a scanner offers, in readable form, for the scanner information listing.
struct ScannerOption
{
    enum class Allowed
    {
        Any,   // "O": a single value with no constraint
        Range, // "R": minimum..maximum (step)
        List   // "E": one of an enumeration
    };

    QString name;  // the device's own name ("resolution", "mode", ...)
    QString title; // its readable title
    QString unit;  // "mm", "dpi", "pixel", "%", "bit", "µs" or empty
    Allowed allowed = Allowed::Any;
    QStringList values; // the range as "min..max (step)" or the list's entries
    QString current;    // the current value, empty when it cannot be read (inactive, button, group)
    bool active = true;
    // Holds several values at once (a gamma table, for example): "A" in the listing.
    bool array = false;
};

} // namespace scan
