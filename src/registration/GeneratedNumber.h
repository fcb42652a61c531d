#pragma once

#include <QString>

#include <cstdint>

namespace registration {

// One generated registration number with every part it was built from. The dialog keeps the whole
// value until it stores, so the stored number and its parts always come from the same generation.
struct GeneratedNumber
{
    QString number;
    QString prefix;
    int64_t main = 0;
    int64_t sub = 0;
    QString suffix;

    // A follow-up also carries its predecessor; empty for a new document.
    QString predecessor;
    QString predecessorPrefix;
    int64_t predecessorMain = 0;
    int64_t predecessorSub = 0;
    QString predecessorSuffix;

    bool isFollowUp() const { return !predecessor.isEmpty(); }
};

} // namespace registration
