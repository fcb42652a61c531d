#pragma once

#include <vector>

namespace retrieval {

// One entry of a filter dialog's field list: the label offered in the field combo and the field it
// stands for. Labels are untranslated (context "retrieval").
struct FilterField
{
    const char* label;
    const char* field;
};

// One of the five filter dialogs: which shared table it narrows, how many condition rows it has,
// which fields it offers and which dialogs show a record counter of that table.
struct FilterKind
{
    const char* objectName;
    const char* caption; // untranslated, context "retrieval"
    const char* tableObject;
    int rows;
    std::vector<FilterField> fields;
    // Dialogs whose record counter follows the table after "Beállít" (only while they are showing).
    std::vector<const char*> counterDialogs;
    // The registration filter rebuilds its condition box only when the focus leaves a row control;
    // the others also when it enters one.
    bool rebuildOnFocusIn;

    static const FilterKind& registrations();
    static const FilterKind& books();
    static const FilterKind& partners();
    static const FilterKind& officers();
    static const FilterKind& addressBook();
    static const std::vector<const FilterKind*>& all();
};

} // namespace retrieval
