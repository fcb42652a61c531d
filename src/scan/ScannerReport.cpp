/*
 * Builds the text lines of a scanner information listing from an option list. It writes a header
 * with the device name, then summary lines for unit, pixel type, resolution, current page size and
 * fitting paper sizes, then one line per option. A summary value that cannot be worked out from
 * the options adds a fixed error text instead of its line, so the listing is still produced.
 * Options are looked up by their device names, and every geometry line needs all four corners
 * tl-x, tl-y, br-x and br-y.
 */
#include "ScannerReport.h"

#include "ScanPageSize.h"

#include <algorithm>

namespace scan {

namespace {

// Linear search: the first option with the name wins, and nullptr means the device has none.
const ScannerOption* find(const QList<ScannerOption>& options, const char* name)
{
    for (const ScannerOption& option : options)
        if (option.name == QLatin1String(name)) return &option;
    return nullptr;
}

// The largest value a range or list allows, in the option's unit.
double maximum(const ScannerOption& option)
{
    // With no range or list, the current value is taken as the maximum.
    if (option.values.isEmpty()) return option.current.toDouble();
    // A range is stored as one text "min..max (step)". "0..215.9 (0)" gives "215.9 (0)" after the
    // dots, and 215.9 before the space.
    if (option.allowed == ScannerOption::Allowed::Range)
        return option.values.first()
            .section(QStringLiteral(".."), 1)
            .section(QLatin1Char(' '), 0, 0)
            .toDouble();
    // Starts at 0, so a list of only negative values gives 0; entries that are not numbers count
    // as 0.
    double best = 0;
    for (const QString& value : option.values)
        best = std::max(best, value.toDouble());
    return best;
}

QChar letter(const ScannerOption& option)
{
    // An array option shows "A" whatever its constraint.
    if (option.array) return u'A';
    switch (option.allowed) {
    case ScannerOption::Allowed::Range:
        return u'R';
    case ScannerOption::Allowed::List:
        return u'E';
    case ScannerOption::Allowed::Any:
        break;
    }
    return u'O';
}

} // namespace

ScannerReport::Result ScannerReport::build(const QString& deviceName, const QList<ScannerOption>& options)
{
    Result result;
    const QString separator(60, u'=');
    result.lines << separator << QStringLiteral("Device name: ") + deviceName;

    const ScannerOption* tlx = find(options, "tl-x");
    const ScannerOption* tly = find(options, "tl-y");
    const ScannerOption* brx = find(options, "br-x");
    const ScannerOption* bry = find(options, "br-y");
    // All four corners are needed, and the unit in force is taken from br-x.
    const bool geometry = tlx && tly && brx && bry;
    if (geometry && !brx->unit.isEmpty())
        result.lines << QStringLiteral("Current unit of measure: ") + brx->unit;
    else
        result.errors << QStringLiteral("Error to get current unit of measure!");
    if (geometry) {
        QStringList units;
        for (const ScannerOption* corner : {tlx, tly, brx, bry})
            if (!corner->unit.isEmpty() && !units.contains(corner->unit)) units << corner->unit;
        result.lines << QStringLiteral("Supported units of measure: ") + units.join(QLatin1Char(' '));
    } else {
        result.errors << QStringLiteral("Error to get supported units of measure!");
    }

    const ScannerOption* mode = find(options, "mode");
    if (mode && !mode->current.isEmpty())
        result.lines << QStringLiteral("Current pixel type: ") + mode->current;
    else
        result.errors << QStringLiteral("Error to get current pixel type!");
    if (mode && !mode->values.isEmpty())
        result.lines << QStringLiteral("Supported pixel types: ") + mode->values.join(QLatin1Char(' '));
    else
        result.errors << QStringLiteral("Error to get supported pixel types!");

    const ScannerOption* resolution = find(options, "resolution");
    if (resolution && !resolution->current.isEmpty())
        result.lines << QStringLiteral("Current resolution: ") + resolution->current + QStringLiteral(" dpi");
    else
        result.errors << QStringLiteral("Error to get current resolution!");
    if (resolution && !resolution->values.isEmpty())
        result.lines << QStringLiteral("Supported resolutions: ") + resolution->values.join(QLatin1Char(' '));
    else
        result.errors << QStringLiteral("Error to get supported resolutions!");

    if (geometry && !brx->current.isEmpty() && !tlx->current.isEmpty()) {
        // Width and height are the distances between corners in the device's unit: br-x 215.9 and
        // tl-x 0 give a width of 215.9.
        const double width = brx->current.toDouble() - tlx->current.toDouble();
        const double height = bry->current.toDouble() - tly->current.toDouble();
        result.lines << QStringLiteral("Current page size: %1 x %2 %3").arg(width).arg(height).arg(brx->unit);
    } else {
        result.errors << QStringLiteral("Error to get current page size!");
    }
    if (geometry && brx->unit == u"mm") {
        // The named sizes that fit on the scan bed, upright.
        const double width = maximum(*brx);
        const double height = maximum(*bry);
        QStringList fitting;
        // "None" has no size and is skipped here, since it is written in front anyway; contains
        // keeps the twice-listed USEXECUTIVE once.
        for (const QString& name : ScanPageSize::names()) {
            const std::optional<QSizeF> size = ScanPageSize::sizeMm(name);
            if (size && size->width() <= width + 0.5 && size->height() <= height + 0.5 &&
                !fitting.contains(name))
                fitting << name;
        }
        result.lines << QStringLiteral("Supported page sizes: None; ") + fitting.join(QStringLiteral("; "));
    } else {
        result.errors << QStringLiteral("Error to get supported page sizes!");
    }

    result.lines << separator;
    for (const ScannerOption& option : options) {
        // Any-type and array options show their current value, the others their allowed values, as
        // in "resolution R 50..1200 (0) dpi".
        const QStringList values = option.allowed == ScannerOption::Allowed::Any || option.array
                                       ? QStringList{option.current}
                                       : option.values;
        QString line = option.name + QLatin1Char(' ') + letter(option) + QLatin1Char(' ') +
                       values.join(QLatin1Char(' '));
        if (!option.unit.isEmpty()) line += QLatin1Char(' ') + option.unit;
        // Trimming removes the trailing space left when there are no values.
        result.lines << line.trimmed();
    }
    return result;
}

} // namespace scan
