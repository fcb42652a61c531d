#pragma once

#include <QStringList>

#include <vector>

namespace masterdata {

// One field of a partner or partner officer record as the record dialogs show it: the field, its
// label (untranslated, context "masterdata") and the most characters the add dialog accepts.
struct ContactField
{
    enum class Kind
    {
        Line,
        Memo,
        // Free text with a list of usual values offered beside it (the partner type).
        Choice,
        // One of the partner names (the officer's partner).
        Partner
    };

    const char* field;
    const char* label;
    int maxLength = 0;
    Kind kind = Kind::Line;
};

// The partner record's fields in the order the dialogs show them.
const std::vector<ContactField>& partnerFields();
// The partner officer record's fields in the order the dialogs show them.
const std::vector<ContactField>& officerFields();
// The partner types the add dialog offers, in their order.
QStringList partnerTypes();

} // namespace masterdata
