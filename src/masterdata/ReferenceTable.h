#pragma once

#include "ui/GridColumn.h"

#include <vector>

namespace masterdata {

// A reference table's maintenance dialog: settlements, countries or name-days. Texts are
// untranslated (context "masterdata").
struct ReferenceTable
{
    struct Order
    {
        const char* label; // radio button
        const char* tag;
    };

    const char* objectName;
    const char* caption;
    const char* tableObject;
    std::vector<ui::GridColumn> columns;
    // The orders the user can choose; the first is chosen on show. None: the table keeps its order.
    std::vector<Order> orders;

    static const ReferenceTable& settlements();
    static const ReferenceTable& countries();
    static const ReferenceTable& nameDays();
};

} // namespace masterdata
