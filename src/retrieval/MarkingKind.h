#pragma once

namespace retrieval {

// One of the dialogs that browse the stored registrations and set a marker on the one shown:
// cancelling ("Sztornóz") and individual discarding ("Selejtez"). They differ only in these texts
// and in their action; texts are untranslated, context "retrieval".
struct MarkingKind
{
    const char* objectName;
    const char* caption;
    const char* actionText;

    static const MarkingKind& storno();
    static const MarkingKind& discarding();
};

} // namespace retrieval
