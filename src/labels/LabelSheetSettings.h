#pragma once

#include <QString>

namespace labels {

// Where the labels sit on an A4 portrait sheet of self-adhesive labels. The default is the common
// 3 × 8 sheet of 70 × 37 mm labels, edge to edge. A started sheet is used up from firstFree on.
struct LabelSheetSettings
{
    int rows = 8;
    int columns = 3;
    double labelWidth = 70;  // mm
    double labelHeight = 37; // mm
    double leftMargin = 0;   // mm from the sheet's left edge to the first column
    double topMargin = 0.5;  // mm from the sheet's top edge to the first row
    int firstFree = 1;       // 1-based, row by row: the first label still on a started sheet

    int perSheet() const { return rows * columns; }
    // Empty when the labels fit the sheet; otherwise the message that says why not.
    QString problem() const;
};

} // namespace labels
