#pragma once

#include <QString>

#include <cstdint>

namespace statistics {

// What the share-of-whole dialog shows about one value: how often it occurs against the whole.
struct ShareOfWhole
{
    QString valueLabel; // "Típus:"
    QString value;
    int64_t count = 0;
    QString totalLabel; // "Összes típus (egész):"
    int64_t total = 0;
    QString chartTitle;
    QString sliceLabel; // the value's slice; the rest is "Egyéb"

    // count * 100 / total rounded to the nearest whole number, halves to the even neighbour.
    int percent() const;
};

} // namespace statistics
