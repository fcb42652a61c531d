/*
 * Validates a label layout against an A4 portrait sheet in millimetres. It returns the translated
 * message of the first check that fails, or an empty string when the grid fits and firstFree lies
 * on the sheet.
 */
#include "LabelSheetSettings.h"

#include <QCoreApplication>

namespace labels {

namespace {

constexpr double SheetWidth = 210;  // mm, A4 portrait
constexpr double SheetHeight = 297; // mm
// Rounding of values typed in tenths of a millimetre.
constexpr double Slack = 0.01;

QString tr(const char* text)
{
    return QCoreApplication::translate("labels::LabelSheetSettings", text);
}

} // namespace

QString LabelSheetSettings::problem() const
{
    // Slack absorbs floating-point rounding of values typed in tenths, so a grid that exactly
    // fills 210 × 297 mm is not rejected.
    if (rows < 1 || columns < 1 || labelWidth <= 0 || labelHeight <= 0 || leftMargin < 0 || topMargin < 0 ||
        leftMargin + columns * labelWidth > SheetWidth + Slack ||
        topMargin + rows * labelHeight > SheetHeight + Slack)
        return tr("A címkék nem férnek el a lapon !!!");
    if (firstFree < 1 || firstFree > perSheet())
        return tr("Az első szabad címke sorszáma 1 és %1 között lehet !!!").arg(perSheet());
    return {};
}

} // namespace labels
