#pragma once

#include "ui/GridColumn.h"

#include <vector>

namespace masterdata {

// A finder over a reference table: postal codes ("TForm240"), countries ("TForm46") or name-days
// ("TForm47"). Texts are untranslated (context "masterdata").
struct ReferenceFinder
{
    struct Search
    {
        const char* choice;     // radio button; unused when there is one search
        const char* fieldLabel; // label of the search field
        const char* tag;
        int maxLength;
    };

    const char* objectName;
    const char* caption;
    const char* tableObject;
    std::vector<Search> searches; // the first is chosen on show
    std::vector<ui::GridColumn> columns;
    const char* errorCaption;
    // The name-day filter is set by the partner officer dialogs; the finder looks at every name-day.
    bool unfiltered;

    static const ReferenceFinder& postalCodes();
    static const ReferenceFinder& countries();
    static const ReferenceFinder& nameDays();
};

} // namespace masterdata
