#pragma once

#include <QStringList>

#include <vector>

namespace masterdata {

// One field of a contact record (partner, partner officer, address-book entry) as the record dialogs
// show it: the field, its label (untranslated, context "masterdata"), the most characters the add
// dialog accepts and, for a choice, the usual values the add dialog offers.
struct ContactField
{
    enum class Kind
    {
        Line,
        Memo,
        // Free text with a list of usual values offered beside it (the partner or entry type).
        Choice,
        // One of the partner names (the officer's partner).
        Partner
    };

    const char* field;
    const char* label;
    int maxLength = 0;
    Kind kind = Kind::Line;
    QStringList (*choices)() = nullptr; // Choice: the values offered, in their order
};

// The partner record's fields in the order the dialogs show them.
const std::vector<ContactField>& partnerFields();
// The partner officer record's fields in the order the dialogs show them.
const std::vector<ContactField>& officerFields();
// The partner types the add dialog offers, in their order.
QStringList partnerTypes();

} // namespace masterdata
