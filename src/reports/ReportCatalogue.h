#pragma once

#include "ReportDescription.h"

#include <QString>

namespace reports {

// Every printed report of the program as a description, found by its object name ("TQuickReport91").
//
// Lists and cards read their table. The two label reports read values their dialog hands over:
//   "TQuickReport76" (deadline-diary entry): DAT, TIME, OK, ISZ, SZOV, LEIR.
//   "TQuickReport116" (data-file information): SUBTITLE, NAME; DATFILE, DATSIZE, DATMOD; IDXFILE,
//     IDXSIZE; MEMOFILE, MEMOSIZE; STORED, DELETED, AVAILABLE; the totals TDATFILES, TDATSIZE,
//     TIDXFILES, TIDXSIZE, TMEMOFILES, TMEMOSIZE, TSTORED, TDELETED, TAVAILABLE, and TNOTE (why
//     the totals leave the book's tables out, empty otherwise).
// The officer card prints the meaning of the officer's given name from the value MEANING. The
// address-book card ("TQuickReport237") reads the scratch table the card view fills.
class ReportCatalogue
{
public:
    // null for a name that is no report.
    static const ReportDescription* find(const QString& objectName);
    static const ReportDescription& get(const QString& objectName); // the name must be known

    // The detail sections of the registration reports, in the order their bands refer to them.
    enum RegistrationSection
    {
        ItemLines = 0,   // tbl_Ikt_Tet
        LinkedFiles = 1, // tbl_Ikt_All
        StoredFiles = 2, // tbl_Ikt_Ball
    };
};

} // namespace reports
