#pragma once

namespace ui {

// One column of a grid: the field, its heading (untranslated, context "ui::GridColumn") and
// whether its values are centred.
struct GridColumn
{
    const char* field;
    const char* header;
    bool centred = false;
};

} // namespace ui
