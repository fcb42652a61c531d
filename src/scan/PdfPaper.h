#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace scan {

// The paper sizes a PDF document can be made on, by their desktop-printing names, in the order the
// PDF dialog offers them.
class PdfPaper
{
public:
    static QStringList names();
    // Portrait size in points (1/72 inch) of a name compared in upper case; nothing for an unknown one.
    static std::optional<QSizeF> size(const QString& name);
};

} // namespace scan
