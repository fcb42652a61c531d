#pragma once

#include "ReportSource.h"

#include "dbf/Table.h"

#include <QHash>

#include <string>
#include <unordered_map>
#include <vector>

namespace reports {

// The records a shared table shows when the report starts (through its filter and link, in its active
// order), taken as a list of record numbers so the table may be used again while the report is open.
// Detail sections are tables whose rows belong to a record by an equal link field ("ISZ"); their rows
// are found once, in file order, whatever link or filter those tables have.
//
// Values given by setValue() answer for a field name before the table does (a text a dialog shows
// beside the record, such as the meaning of an officer's given name).
//
// Logical fields print "Igen" when true and "Nem" otherwise; memo fields print their text.
class TableReportSource : public ReportSource
{
public:
    explicit TableReportSource(const dbf::Table& table);
    // Only this record of the table (a card).
    TableReportSource(const dbf::Table& table, dbf::RecNo record);

    // Adds detail section number sectionCount() (0, 1, ...) read from detail.
    void addDetails(const dbf::Table& detail, const std::string& linkField = "ISZ");
    void setValue(const std::string& field, const QString& value) { m_values.insert(field, value); }

    int64_t recordCount() const override { return int64_t(m_records.size()); }
    QString text(int64_t record, const std::string& field) const override;
    int detailCount(int64_t record, int section) const override;
    QString detailText(int64_t record, int section, int row, const std::string& field) const override;

private:
    struct Section
    {
        const dbf::Table* table;
        std::unordered_map<std::string, std::vector<dbf::RecNo>> rows; // by the link field's stored bytes
        int linkField;                                                 // in the detail table
        int masterLink;                                                // in the printed table
    };
    static QString display(const dbf::Table& table, dbf::RecNo record, int field);
    static int fieldIndex(const dbf::Table& table, const std::string& field,
                          std::unordered_map<std::string, int>& cache);
    const std::vector<dbf::RecNo>* rowsOf(int64_t record, int section) const;

    const dbf::Table& m_table;
    std::vector<dbf::RecNo> m_records;
    std::vector<Section> m_sections;
    QHash<std::string, QString> m_values;
    mutable std::unordered_map<std::string, int> m_fields;
    mutable std::vector<std::unordered_map<std::string, int>> m_detailFields;
};

} // namespace reports
