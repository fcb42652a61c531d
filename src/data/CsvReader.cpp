/*
 * Splits semicolon-separated text into records of fields in a single pass over its characters. A
 * flag tracks whether the scan is inside double quotes. Field and record ends are handled by two
 * lambdas that share the buffers being built. Example: `a;"b;""c"""` followed by a newline gives
 * one record, ["a", `b;"c"`].
 */
#include "CsvReader.h"

namespace data {

std::vector<QStringList> CsvReader::parse(const QString& text, QString* error)
{
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false; // inside a quoted field
    bool lineHasData = false;

    auto endField = [&] {
        record.append(field);
        field.clear();
    };
    auto endRecord = [&] {
        // A line with no characters but "\r" adds nothing, so blank lines vanish. ";" alone still
        // gives two empty fields.
        if (lineHasData) {
            endField();
            records.push_back(record);
        }
        record.clear();
        field.clear();
        lineHasData = false;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != u'"') {
                field.append(c);
            } else if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                field.append(c);
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        // A quote starts quoting only at the start of a field; anywhere else it is kept as an
        // ordinary character.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            lineHasData = true;
        } else if (c == u';') {
            endField();
            lineHasData = true;
        } else if (c == u'\n') {
            endRecord();
        } else if (c != u'\r') {
            field.append(c);
            lineHasData = true;
        }
    }
    // Text ending inside quotes returns no records at all, not the records read so far.
    if (quoted) {
        if (error) *error = QStringLiteral("unterminated quoted field");
        return {};
    }
    // Closes the last line when the text does not end with a newline.
    endRecord();
    return records;
}

} // namespace data
