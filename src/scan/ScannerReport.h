#pragma once

#include "ScannerOption.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace scan {

// The scanner information listing of one device, from its options: the lines to list and the
// messages for the values that could not be read (the listing goes on without them).
class ScannerReport
{
public:
    struct Result
    {
        QStringList lines;
        QStringList errors;
    };

    static Result build(const QString& deviceName, const QList<ScannerOption>& options);
};

} // namespace scan
