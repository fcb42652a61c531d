/*
 * Checks the scanning dialog's text fields one after another and turns them into ScanSettings,
 * stopping at the first problem with a translated message. The DPI must be plain digits, the frame
 * fields digits and commas, and a scanner must be chosen. Colour maps onto three modes, and
 * transfer is only checked. A named page size turns the frame, given in the chosen unit, into a
 * scan area in millimetres. Duplex is kept only together with the feeder.
 */
#include "ScanRequest.h"

#include "ScanPageSize.h"

#include <QCoreApplication>

#include <algorithm>

namespace scan {

namespace {

// Uses the context "scan::ScanRequest", so the messages are looked up under that class name.
QString tr(const char* text)
{
    return QCoreApplication::translate("scan::ScanRequest", text);
}

// Accepts ASCII digits only; an empty text passes.
bool onlyDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QStringList ScanRequest::colorNames()
{
    return {QStringLiteral("BW"), QStringLiteral("Gray"), QStringLiteral("Palette"), QStringLiteral("RGB")};
}

QStringList ScanRequest::transferNames()
{
    return {QStringLiteral("Native"), QStringLiteral("Memory")};
}

QStringList ScanRequest::unitNames()
{
    return {QStringLiteral("inches"), QStringLiteral("centimeters"), QStringLiteral("picas"),
            QStringLiteral("points"), QStringLiteral("twips"),       QStringLiteral("pixels")};
}

double ScanRequest::millimetresPer(const QString& unit, int dpi)
{
    const QString u = unit.trimmed().toUpper();
    if (u == u"INCHES") return 25.4;
    if (u == u"CENTIMETERS") return 10.0;
    if (u == u"PICAS") return 25.4 / 6;
    if (u == u"POINTS") return 25.4 / 72;
    if (u == u"TWIPS") return 25.4 / 1440;
    // Pixels depend on the resolution: at 300 dpi one pixel is 25.4 / 300 ≈ 0.0847 mm. A dpi of
    // zero or below counts as 1.
    if (u == u"PIXELS") return 25.4 / std::max(1, dpi);
    return 0;
}

std::variant<ScanSettings, QString> ScanRequest::parse(const Input& input)
{
    const QString dpiText = input.dpi.trimmed();
    if (dpiText.isEmpty()) return tr("Nincs megadva DPI adat !!!");
    bool dpiOk = onlyDigits(dpiText);
    // toInt rejects digit strings too long for an int, so both tests below must pass. "300"
    // passes, while "+300" fails the digit test.
    const int dpi = dpiText.toInt(&dpiOk);
    if (!dpiOk || !onlyDigits(dpiText)) return tr("Hibás a DPI adat !!!");

    std::array<QString, 4> frame;
    for (size_t i = 0; i < frame.size(); ++i) {
        frame[i] = input.frame[i];
        // Spaces are dropped before the check, so "2, 5" counts as "2,5". An empty field passes
        // this check.
        frame[i].remove(QLatin1Char(' '));
        if (!std::all_of(frame[i].begin(), frame[i].end(), [](QChar c) { return c.isDigit() || c == u','; }))
            return tr("Hibás Page size adat !!!");
    }
    // The scanner is checked after the frame, so a bad frame is reported first.
    if (input.scanner.trimmed().isEmpty()) return tr("Nincs kiválasztva TWAIN driver !!!");

    ScanSettings settings;
    settings.dpi = dpi;
    const QString color = input.color.trimmed().toUpper();
    if (color == u"BW")
        settings.color = ScanSettings::Color::BlackWhite;
    else if (color == u"GRAY")
        settings.color = ScanSettings::Color::Gray;
    else if (color == u"RGB" || color == u"PALETTE")
        settings.color = ScanSettings::Color::Color;
    else
        return tr("Hibás Color mód !!!");

    // Both transfer modes arrive the same way from the scanner; the choice is only checked.
    const QString transfer = input.transfer.trimmed().toUpper();
    if (transfer != u"NATIVE" && transfer != u"MEMORY") return tr("Hibás Transzfer mód !!!");

    const QString pageSize = input.pageSize.trimmed().toUpper();
    // Without a page size no area is set, and the device's whole area is scanned.
    if (!pageSize.isEmpty() && pageSize != u"NONE") {
        const std::optional<QSizeF> size = ScanPageSize::sizeMm(pageSize);
        if (!size) return tr("Hibás Page Size !!!");
        const double perUnit = millimetresPer(input.unit, dpi);
        if (perUnit <= 0) return tr("Hibás Egység !!!");
        std::array<double, 4> values{};
        for (size_t i = 0; i < frame.size(); ++i) {
            QString number = frame[i];
            bool ok = false;
            values[i] = number.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok) * perUnit;
            if (!ok) return tr("\"%1\" nem érvényes tizedes szám !!!").arg(input.frame[i].trimmed());
        }
        // A frame with room in it chooses the part of the page to scan; an empty one the whole page.
        if (values[2] > values[0] && values[3] > values[1])
            settings.areaMm = QRectF(QPointF(values[0], values[1]), QPointF(values[2], values[3]));
        else
            settings.areaMm = QRectF(QPointF(0, 0), *size);
    }
    settings.feeder = input.feeder;
    // Duplex without the feeder is dropped.
    settings.duplex = input.feeder && input.duplex;
    return settings;
}

} // namespace scan
