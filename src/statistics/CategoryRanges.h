#pragma once

#include "CategoryCount.h"

#include <QString>

#include <vector>

namespace statistics {

// The bounds of one row of the range-entry dialog as the editors hold them (a date editor's ten
// characters with blanks where nothing was typed, a size editor's digits).
struct CategoryBounds
{
    QString lower;
    QString upper;
};

// Checks the rows typed into a range-entry dialog and turns the complete ones into ranges. A row
// with neither bound is skipped; everything else must be a complete, ordered range, or the first
// fault found (in row order) is told and nothing is counted:
//  - no bound in any row, a row with one bound only, a lower bound above the upper one;
//  - a date that is no calendar date "ÉÉÉÉ.HH.NN" (a half-typed date would compare as a text that
//    lies before or after whole date ranges and count the wrong rows);
//  - a size that is not a whole number (a blank between its digits).
class CategoryRanges
{
public:
    struct Outcome
    {
        std::vector<CategoryRange> ranges; // trimmed texts, in row order
        QString caption;                   // empty when the rows are usable
        QString message;

        bool isOk() const { return message.isEmpty(); }
    };

    static Outcome check(CategoryKind kind, const std::vector<CategoryBounds>& rows);
};

} // namespace statistics
