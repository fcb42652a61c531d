#pragma once

namespace masterdata {

// One column of a master-data grid: the field, its heading (untranslated, context "masterdata") and
// whether its values are centred.
struct GridColumn
{
    const char* field;
    const char* header;
    bool centred = false;
};

} // namespace masterdata
