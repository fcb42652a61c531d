/*
 * Builds the snapshot in two passes. The first collects, without duplicates and in first-seen
 * order, the fields the description prints on records and the fields of each detail section. The
 * second reads every record's and every detail row's texts from the source into flat cell tables.
 * Lookups then turn a record, row and field into a cell index by the field's position in those
 * lists, so only fields named in the description have cells and any other field reads empty.
 */
#include "ReportSnapshot.h"

#include <algorithm>

namespace reports {

namespace {

void addField(std::vector<std::string>& fields, const std::string& field)
{
    // Empty names are skipped and repeats ignored, so a field printed in several places gets one
    // column.
    if (!field.empty() && std::find(fields.begin(), fields.end(), field) == fields.end())
        fields.push_back(field);
}

void addFields(std::vector<std::string>& fields, const ReportLine& line)
{
    for (const ReportItem& item : line.items)
        if (item.kind == ReportItem::Kind::Field) addField(fields, item.field);
}

} // namespace

void ReportSnapshot::Cells::add(const QString& text)
{
    // Each start is an offset into the shared buffer and a cell ends where the next one starts, so
    // an empty text takes no characters; adding "ab", "", "c" gives starts 0, 2, 2 and the buffer
    // "abc".
    m_starts.push_back(uint32_t(m_chars.size()));
    m_chars += text;
}

QString ReportSnapshot::Cells::at(size_t cell) const
{
    if (cell >= m_starts.size()) return {};
    const qsizetype start = m_starts[cell];
    // The last cell runs to the end of the buffer.
    const qsizetype end = cell + 1 < m_starts.size() ? qsizetype(m_starts[cell + 1]) : m_chars.size();
    return m_chars.mid(start, end - start);
}

ReportSnapshot::ReportSnapshot(const ReportDescription& report, const ReportSource& source)
    : m_recordCount(source.recordCount())
{
    addField(m_fields, report.subtitleField);
    for (const ReportLine& line : report.columnHeads)
        addFields(m_fields, line);
    for (const ReportBand& band : report.block) {
        addFields(m_fields, band.line);
        if (band.kind == ReportBand::Kind::Memo) addField(m_fields, band.field);
        // Only detail bands with a non-negative section number fill a section; slots that no band
        // names are created by the resize but stay without fields.
        if (band.kind != ReportBand::Kind::Details || band.section < 0) continue;
        if (size_t(band.section) >= m_sections.size()) m_sections.resize(size_t(band.section) + 1);
        for (const ReportLine& row : band.rows)
            addFields(m_sections[size_t(band.section)].fields, row);
    }

    // Record cells go record by record, one per entry of m_fields, which is the order text()
    // indexes by.
    for (int64_t record = 0; record < m_recordCount; ++record)
        for (const std::string& field : m_fields)
            m_cells.add(source.text(record, field));
    for (size_t index = 0; index < m_sections.size(); ++index) {
        Section& s = m_sections[index];
        // One entry per record plus a closing total, because detailCount subtracts neighbouring
        // entries.
        s.firstRow.reserve(size_t(m_recordCount) + 1);
        uint32_t rows = 0;
        for (int64_t record = 0; record < m_recordCount; ++record) {
            s.firstRow.push_back(rows);
            const int count = source.detailCount(record, int(index));
            for (int row = 0; row < count; ++row)
                for (const std::string& field : s.fields)
                    s.cells.add(source.detailText(record, int(index), row, field));
            // A negative count from the source adds no rows; counts 2, 0, 3 give firstRow 0, 2, 2,
            // 5.
            rows += uint32_t(std::max(count, 0));
        }
        s.firstRow.push_back(rows);
    }
}

int ReportSnapshot::indexOf(const std::vector<std::string>& fields, const std::string& field)
{
    const auto it = std::find(fields.begin(), fields.end(), field);
    return it == fields.end() ? -1 : int(it - fields.begin());
}

QString ReportSnapshot::text(int64_t record, const std::string& field) const
{
    const int index = indexOf(m_fields, field);
    if (record < 0 || record >= m_recordCount || index < 0) return {};
    // With three fields, field index 1 of record 2 is cell 2 × 3 + 1 = 7.
    return m_cells.at(size_t(record) * m_fields.size() + size_t(index));
}

const ReportSnapshot::Section* ReportSnapshot::section(int64_t record, int index) const
{
    if (record < 0 || record >= m_recordCount || index < 0 || size_t(index) >= m_sections.size())
        return nullptr;
    return &m_sections[size_t(index)];
}

int ReportSnapshot::detailCount(int64_t record, int index) const
{
    const Section* s = section(record, index);
    // firstRow has recordCount + 1 entries, so record + 1 is in range once section() has accepted
    // record.
    return s ? int(s->firstRow[size_t(record) + 1] - s->firstRow[size_t(record)]) : 0;
}

QString ReportSnapshot::detailText(int64_t record, int index, int row, const std::string& field) const
{
    const Section* s = section(record, index);
    if (!s || row < 0 || row >= detailCount(record, index)) return {};
    const int column = indexOf(s->fields, field);
    if (column < 0) return {};
    // Rows are numbered across all records; with firstRow[r] = 2, row 1 and two fields, column 0
    // is cell (2 + 1) × 2 + 0 = 6.
    const size_t cell =
        (size_t(s->firstRow[size_t(record)]) + size_t(row)) * s->fields.size() + size_t(column);
    return s->cells.at(cell);
}

} // namespace reports
