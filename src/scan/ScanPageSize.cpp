/*
 * Holds a fixed table of paper sizes in millimetres and answers two questions from it. names gives
 * the list of entries in table order for the dialog, headed by "None". sizeMm gives the size of
 * one entry. The table ends with a null-name row that both lookups skip, and repeated names stay
 * repeated in the list.
 */
#include "ScanPageSize.h"

#include <array>

namespace scan {

namespace {

// One table row: the entry text as listed, and its width and height in millimetres.
struct Size
{
    const char* name;
    double width;
    double height;
};

// Millimetres; the US sizes are their inch sizes converted.
constexpr std::array<Size, 53> sizes{{
    {"A4LETTER, A4", 210, 297},
    {"B5LETTER, JISB5", 182, 257},
    {"USLETTER", 215.9, 279.4},
    {"USLEGAL", 215.9, 355.6},
    {"A5", 148, 210},
    {"B4, ISOB4", 250, 353},
    {"B6, ISOB6", 125, 176},
    {"USLEDGER", 279.4, 431.8},
    {"USEXECUTIVE", 184.15, 266.7},
    {"A3", 297, 420},
    {"B3, ISOB3", 353, 500},
    {"A6", 105, 148},
    {"C4", 229, 324},
    {"C5", 162, 229},
    {"C6", 114, 162},
    {"4A0", 1682, 2378},
    {"2A0", 1189, 1682},
    {"A0", 841, 1189},
    {"A1", 594, 841},
    {"A2", 420, 594},
    {"A7", 74, 105},
    {"A8", 52, 74},
    {"A9", 37, 52},
    {"A10", 26, 37},
    {"ISOB0", 1000, 1414},
    {"ISOB1", 707, 1000},
    {"ISOB2", 500, 707},
    {"ISOB5", 176, 250},
    {"ISOB7", 88, 125},
    {"ISOB8", 62, 88},
    {"ISOB9", 44, 62},
    {"ISOB10", 31, 44},
    {"JISB0", 1030, 1456},
    {"JISB1", 728, 1030},
    {"JISB2", 515, 728},
    {"JISB3", 364, 515},
    {"JISB4", 257, 364},
    {"JISB6", 128, 182},
    {"JISB7", 91, 128},
    {"JISB8", 64, 91},
    {"JISB9", 45, 64},
    {"JISB10", 32, 45},
    {"C0", 917, 1297},
    {"C1", 648, 917},
    {"C2", 458, 648},
    {"C3", 324, 458},
    {"C7", 81, 114},
    {"C8", 57, 81},
    {"C9", 40, 57},
    {"C10", 28, 40},
    {"USEXECUTIVE", 184.15, 266.7},
    {"BUSINESSCARD", 88.9, 50.8},
    {nullptr, 0, 0},
}};

} // namespace

QStringList ScanPageSize::names()
{
    QStringList result{QStringLiteral("None")};
    for (const Size& size : sizes)
        if (size.name) result << QString::fromLatin1(size.name);
    return result;
}

std::optional<QSizeF> ScanPageSize::sizeMm(const QString& name)
{
    // The whole entry text must match after trimming and upper-casing. " a4letter, a4" finds the
    // first row, while "A4" alone matches no row and gives nothing. The first of two equal entries
    // wins.
    const QString wanted = name.trimmed().toUpper();
    for (const Size& size : sizes)
        if (size.name && QString::fromLatin1(size.name) == wanted) return QSizeF(size.width, size.height);
    return std::nullopt;
}

} // namespace scan
