#include "TableDumper.h"

#include "CsvWriter.h"
#include "RecordText.h"

dbf::Result TableDumper::dump(dbf::Table& table, std::ostream& out) const
{
    if (auto r = table.setTag(m_options.tag); !r) return r;
    if (!m_options.filter.empty()) {
        if (auto r = table.setFilter(m_options.filter); !r) return r;
        table.setFilterCaseInsensitive(m_options.caseInsensitive);
        table.setFiltered(true);
    }
    table.setShowDeleted(m_options.showDeleted);

    CsvWriter csv(out);
    std::vector<std::string> header = RecordText::fieldNames(table);
    if (m_options.showDeleted) header.insert(header.begin(), "_DELETED");
    csv.writeRow(header);

    if (table.isEmpty()) return dbf::Result::ok();
    if (auto r = table.first(); !r) return r;
    while (!table.eof()) {
        std::vector<std::string> row = RecordText::values(table);
        if (m_options.showDeleted) row.insert(row.begin(), table.isDeleted() ? "*" : "");
        csv.writeRow(row);
        if (auto r = table.next(); !r && r.code() != dbf::ErrorCode::Eof) return r;
    }
    if (!out) return {dbf::ErrorCode::IoError, "writing the output failed"};
    return dbf::Result::ok();
}
