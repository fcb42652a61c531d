#pragma once

#include "ui/GridColumn.h"

#include <vector>

namespace diary {

// A search of the diary: by registration number ("TForm72") or by text ("TForm74"). Texts are
// untranslated (context "diary").
struct DiarySearch
{
    const char* objectName;
    const char* caption;
    const char* fieldLabel;
    const char* tag;
    int maxLength;
    std::vector<ui::GridColumn> columns;

    static const DiarySearch& byNumber();
    static const DiarySearch& byText();
};

} // namespace diary
