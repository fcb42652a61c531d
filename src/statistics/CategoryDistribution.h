#pragma once

#include "CategoryCount.h"
#include "SourceTable.h"

#include <vector>

namespace statistics {

// One category distribution: a range-entry dialog, its result dialog, the field counted and every
// text they show. Texts are untranslated (context "statistics").
struct CategoryDistribution
{
    const char* entryForm;  // "TForm130"
    const char* resultForm; // "TForm131"
    SourceTable table;
    const char* field; // "ERKDAT"
    CategoryKind kind;
    const char* entryCaption;
    const char* resultCaption;
    const char* countLabel; // next to the sum of the counts
    const char* rangeTitle; // grid heading of SZOV
    const char* chartCaption;
    const char* chartTitle;
    const char* barLabel;        // bar n is labelled n + barLabel
    const char* chartTotalLabel; // next to the sum in the chart dialog
    // Handed to the share-of-whole dialog.
    const char* valueLabel;
    const char* sliceLabel;
    const char* shareChartTitle;

    // In the order of the menus.
    static const std::vector<CategoryDistribution>& all();
};

} // namespace statistics
