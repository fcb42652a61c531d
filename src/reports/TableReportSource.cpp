/*
 * Reads a report's records and detail rows from dbf tables by record number rather than through
 * the tables' cursors. The constructors fix the list of master record numbers. addDetails then
 * groups each detail table's undeleted rows by their trimmed link value, keeping only keys that
 * occur among those records. Lookups turn a report record index into a record number, resolve
 * field names through per-table caches filled on first use, and format the stored text, printing a
 * logical field as one of two translated words.
 */
#include "TableReportSource.h"

#include <QCoreApplication>

#include <unordered_set>

namespace reports {

namespace {

std::string trimmedKey(std::string_view stored)
{
    // Trailing spaces and NULs are dropped so padded link values compare equal; "12  " and "12"
    // give the same key, while leading characters are kept.
    while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\0'))
        stored.remove_suffix(1);
    return std::string(stored);
}

} // namespace

TableReportSource::TableReportSource(const dbf::Table& table) : m_table(table)
{
    const int64_t count = table.recordCount();
    m_records.reserve(size_t(count));
    // Positions 0 to count − 1 are the table's view at this moment, so the list follows its
    // current filter and order.
    for (int64_t row = 0; row < count; ++row)
        m_records.push_back(table.recordAt(row));
}

TableReportSource::TableReportSource(const dbf::Table& table, dbf::RecNo record) : m_table(table)
{
    // NoRecord gives a source with zero records.
    if (record != dbf::NoRecord) m_records.push_back(record);
}

void TableReportSource::addDetails(const dbf::Table& detail, const std::string& linkField)
{
    // A link field missing from either table (index −1) leaves the section with no rows, but it is
    // still appended so section numbers keep counting up.
    Section section{&detail, {}, detail.fieldIndex(linkField), m_table.fieldIndex(linkField)};
    const int masterLink = section.masterLink;
    if (section.linkField >= 0 && masterLink >= 0) {
        // Only the rows of the printed records are kept, so a short list of a big book stays small.
        std::unordered_set<std::string> wanted;
        for (const dbf::RecNo record : m_records)
            wanted.insert(trimmedKey(m_table.storedAt(record, masterLink)));
        const auto count = dbf::RecNo(detail.physicalCount());
        // Physical record numbers start at 1; deleted rows are skipped, and within each key the
        // rows stay in file order.
        for (dbf::RecNo row = 1; row <= count; ++row) {
            if (detail.isDeletedAt(row)) continue;
            std::string key = trimmedKey(detail.storedAt(row, section.linkField));
            if (wanted.count(key)) section.rows[std::move(key)].push_back(row);
        }
    }
    m_sections.push_back(std::move(section));
    // One field cache per section, kept at the same index as its entry in m_sections.
    m_detailFields.emplace_back();
}

int TableReportSource::fieldIndex(const dbf::Table& table, const std::string& field,
                                  std::unordered_map<std::string, int>& cache)
{
    const auto it = cache.find(field);
    // Unknown names are cached too, as −1, so the table is asked about a missing field only once.
    if (it != cache.end()) return it->second;
    const int index = table.fieldIndex(field);
    cache.emplace(field, index);
    return index;
}

QString TableReportSource::display(const dbf::Table& table, dbf::RecNo record, int field)
{
    if (field < 0) return {};
    const dbf::FieldDef& def = table.fields()[size_t(field)];
    const std::string value = table.textAt(record, field);
    // Only the exact text "T" counts as true; any other value, the empty one included, prints the
    // second word.
    if (def.type == dbf::FieldType::Logical)
        return value == "T" ? QCoreApplication::translate("reports", "Igen")
                            : QCoreApplication::translate("reports", "Nem");
    return QString::fromStdString(value);
}

QString TableReportSource::text(int64_t record, const std::string& field) const
{
    // A value from setValue answers for every record index, even one out of range.
    if (const auto it = m_values.constFind(field); it != m_values.constEnd()) return *it;
    if (record < 0 || record >= recordCount()) return {};
    return display(m_table, m_records[size_t(record)], fieldIndex(m_table, field, m_fields));
}

const std::vector<dbf::RecNo>* TableReportSource::rowsOf(int64_t record, int section) const
{
    if (section < 0 || size_t(section) >= m_sections.size() || record < 0 || record >= recordCount())
        return nullptr;
    const Section& s = m_sections[size_t(section)];
    if (s.linkField < 0 || s.masterLink < 0) return nullptr;
    // The key is recomputed from the master record on each call, the same way addDetails built it;
    // no match means zero detail rows.
    const auto it = s.rows.find(trimmedKey(m_table.storedAt(m_records[size_t(record)], s.masterLink)));
    return it == s.rows.end() ? nullptr : &it->second;
}

int TableReportSource::detailCount(int64_t record, int section) const
{
    const auto* rows = rowsOf(record, section);
    return rows ? int(rows->size()) : 0;
}

QString TableReportSource::detailText(int64_t record, int section, int row, const std::string& field) const
{
    const auto* rows = rowsOf(record, section);
    if (!rows || row < 0 || size_t(row) >= rows->size()) return {};
    const dbf::Table& table = *m_sections[size_t(section)].table;
    return display(table, (*rows)[size_t(row)], fieldIndex(table, field, m_detailFields[size_t(section)]));
}

} // namespace reports
