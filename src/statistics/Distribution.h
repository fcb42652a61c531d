#pragma once

#include "SourceTable.h"

#include <vector>

namespace statistics {

// One distribution dialog: the field it counts, where, and its texts. Texts are untranslated
// (context "statistics").
struct Distribution
{
    const char* form; // "TForm109"
    SourceTable table;
    const char* field; // "PTIP"
    const char* caption;
    const char* countLabel; // next to the number of distinct values
    const char* valueTitle; // grid heading of the value column
    // Handed to the share-of-whole dialog.
    const char* valueLabel; // "Típus:"
    const char* sliceLabel; // the value's slice of the pie
    const char* totalLabel; // "Összes típus (egész):"
    const char* chartTitle;

    // In the order of the menus.
    static const std::vector<Distribution>& all();
};

} // namespace statistics
