#pragma once

#include <vector>

namespace bulk {

// One row of a bulk dialog: a tick box and the editor(s) of the field(s) it writes when ticked.
struct TickedField
{
    enum class Editor
    {
        List,     // a code-list or master-table value (LookupCombo)
        Calendar, // a date picked from a calendar, today by default
        Date,     // a typed date text "ÉÉÉÉ.HH.NN"; empty when nothing was typed
        Texts     // one to three free texts
    };

    const char* checkBox; // object name of the tick box
    const char* label;    // its caption
    Editor editor;
    std::vector<const char*> editors; // object names, one per field
    std::vector<const char*> fields;
    const char* listTable = nullptr; // Editor::List: the table object and its value field
    const char* listField = nullptr;
    int maxLength = 0;           // Editor::Texts
    const char* group = nullptr; // caption of the frame the row sits in, if any
};

} // namespace bulk
