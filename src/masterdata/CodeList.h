#pragma once

#include "ui/GridColumn.h"

#include <vector>

namespace masterdata {

// One of the ten code lists with the names and texts of its dialogs. Texts are untranslated
// (context "masterdata").
struct CodeList
{
    const char* label;       // "Típus"; also the grid heading and the selector item
    const char* tableObject; // "tbl_T_Tip"
    const char* tableName;   // "Tip", as the duplicate query names it
    const char* field;       // "TIP"
    const char* maintenanceForm;
    const char* duplicateForm;
    const char* maintenanceCaption;
    const char* duplicateCaption;
    const char* duplicateCounterLabel;
    std::vector<ui::GridColumn> extraColumns; // the retention period's number of days

    // In the order of the menus.
    static const std::vector<CodeList>& all();
};

} // namespace masterdata
