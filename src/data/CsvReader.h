#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace data {

// Splits semicolon-separated text into records. A field may be put in double quotes (then it may
// hold semicolons, line breaks and doubled quotes standing for one), as the reference data files do.
class CsvReader
{
public:
    // Every line of the text as a record, the header line included; empty lines are skipped.
    // An unterminated quoted field makes the result empty and sets error.
    static std::vector<QStringList> parse(const QString& text, QString* error = nullptr);
};

} // namespace data
