/*
 * Looks paper sizes up by name in one fixed table, each entry in inches or millimetres as the size
 * is usually given. names lists the entries in table order, and size turns a matched entry into
 * points.
 */
#include "PdfPaper.h"

#include <array>

namespace scan {

namespace {

// One table entry: width and height are in the unit the flag picks, and are converted only when
// size is called.
struct Paper
{
    const char* name;
    double width;
    double height;
    bool inches; // else millimetres
};

// The sizes desktop printing uses for these names.
constexpr std::array<Paper, 35> papers{{
    {"Letter", 8.5, 11, true},
    {"Letter Small", 8.5, 11, true},
    {"Tabloid", 11, 17, true},
    {"Ledger", 17, 11, true},
    {"Legal", 8.5, 14, true},
    {"Statement", 5.5, 8.5, true},
    {"Executive", 7.25, 10.5, true},
    {"A3", 297, 420, false},
    {"A4", 210, 297, false},
    {"A4 Small", 210, 297, false},
    {"A5", 148, 210, false},
    {"B4", 250, 354, false},
    {"B5", 182, 257, false},
    {"Folio", 8.5, 13, true},
    {"Quarto", 215, 275, false},
    {"Note", 8.5, 11, true},
    {"Envelope #9", 3.875, 8.875, true},
    {"Envelope #10", 4.125, 9.5, true},
    {"Envelope #11", 4.5, 10.375, true},
    {"Envelope #12", 4.75, 11, true},
    {"Envelope #14", 5, 11.5, true},
    {"C size sheet", 17, 22, true},
    {"D size sheet", 22, 34, true},
    {"E size sheet", 34, 44, true},
    {"DL", 110, 220, false},
    {"C5", 162, 229, false},
    {"C3", 324, 458, false},
    {"C4", 229, 324, false},
    {"C6", 114, 162, false},
    {"C65", 114, 229, false},
    {"Envelope Italy", 110, 230, false},
    {"Monarch", 3.875, 7.5, true},
    {"US Standard Fanfold", 14.875, 11, true},
    {"German Standard Fanfold", 8.5, 12, true},
    {"German Legal Fanfold", 8.5, 13, true},
}};

} // namespace

QStringList PdfPaper::names()
{
    QStringList result;
    for (const Paper& paper : papers)
        result << QString::fromLatin1(paper.name);
    return result;
}

std::optional<QSizeF> PdfPaper::size(const QString& name)
{
    const QString wanted = name.trimmed().toUpper();
    // A linear scan that returns the first entry whose upper-cased name equals the trimmed,
    // upper-cased request, so " a4 " matches "A4".
    for (const Paper& paper : papers) {
        if (QString::fromLatin1(paper.name).toUpper() != wanted) continue;
        // Points per unit are 72 per inch or 72/25.4 per millimetre: A4 gives 210 × 2.835 ≈ 595.3
        // by 297 × 2.835 ≈ 841.9, and Letter gives 612 by 792.
        const double factor = paper.inches ? 72.0 : 72.0 / 25.4;
        return QSizeF(paper.width * factor, paper.height * factor);
    }
    return std::nullopt;
}

} // namespace scan
