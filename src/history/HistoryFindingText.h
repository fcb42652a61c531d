#pragma once

#include "HistoryVerifier.h"

#include <QString>

namespace history {

// What the program tells the user about a finding of the history's verification.
class HistoryFindingText
{
public:
    static QString describe(const HistoryVerifier::Finding& finding);
    // The whole report: every finding on its own line, then the summary.
    static QString report(const HistoryVerifier::Report& report);
};

} // namespace history
