#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace scan {

// The paper sizes the scanning dialog offers, in its order. An entry "A4LETTER, A4" names one size
// twice (the text before the comma and the name after it); "USEXECUTIVE" appears at two places.
class ScanPageSize
{
public:
    static QStringList names();
    // Portrait size in millimetres of an entry compared in upper case after trimming; nothing for a
    // text not in the list (and for "None", which is no size at all).
    static std::optional<QSizeF> sizeMm(const QString& name);
};

} // namespace scan
