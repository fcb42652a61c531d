#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace reports {

// The records a report prints, read without moving any table's cursor. The layout and every page
// drawn later ask for the same record again, so a source must answer the same way for as long as
// the report is open.
class ReportSource
{
public:
    virtual ~ReportSource() = default;

    virtual int64_t recordCount() const = 0;
    // The display text of a field of a record; empty for a field the source does not know.
    virtual QString text(int64_t record, const std::string& field) const = 0;
    // The rows of a detail section that belong to a record, and their fields.
    virtual int detailCount(int64_t record, int section) const = 0;
    virtual QString detailText(int64_t record, int section, int row, const std::string& field) const = 0;
};

} // namespace reports
