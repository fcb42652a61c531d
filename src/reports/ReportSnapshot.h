#pragma once

#include "ReportDescription.h"
#include "ReportSource.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace reports {

// A copy of every text a report prints, taken from its source at one moment: the fields of each
// record, the detail rows of each section and their fields. It reads nothing afterwards and never
// changes, so a report can be written on a worker thread from it while the tables behind the source
// go on being used (and the preview goes on drawing from the source) on the window's thread.
//
// The texts of a record, or of a detail row, are kept one after another in one buffer, so a big
// report costs one allocation per few thousand texts instead of one per text.
class ReportSnapshot : public ReportSource
{
public:
    // Copies, from source, what report prints of each record.
    ReportSnapshot(const ReportDescription& report, const ReportSource& source);

    int64_t recordCount() const override { return m_recordCount; }
    // A field the report does not print reads empty.
    QString text(int64_t record, const std::string& field) const override;
    int detailCount(int64_t record, int section) const override;
    QString detailText(int64_t record, int section, int row, const std::string& field) const override;

private:
    // Texts in a row-major table of cells, each cell found by where it starts and the next one starts.
    class Cells
    {
    public:
        void add(const QString& text);
        QString at(size_t cell) const;
        size_t size() const { return m_starts.size(); }

    private:
        QString m_chars;
        std::vector<uint32_t> m_starts;
    };
    struct Section
    {
        std::vector<std::string> fields;
        std::vector<uint32_t> firstRow; // per record, and one past the last: rows of record r are
                                        // firstRow[r] .. firstRow[r + 1] - 1
        Cells cells;                    // row-major: rows × fields
    };

    static int indexOf(const std::vector<std::string>& fields, const std::string& field);
    const Section* section(int64_t record, int index) const;

    int64_t m_recordCount = 0;
    std::vector<std::string> m_fields;
    Cells m_cells; // row-major: records × m_fields
    std::vector<Section> m_sections;
};

} // namespace reports
