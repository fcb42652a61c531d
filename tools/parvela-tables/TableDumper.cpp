/*
 * Writes a table as CSV in two ways: by stepping a Table cursor with first and next, or by
 * collecting a ReadOnlyTable's visible record numbers and decoding each value straight into the
 * output. Both set tag, filter and deleted mode before writing anything. Both report a failed
 * stream as IoError after the last row.
 */
#include "TableDumper.h"

#include "CsvWriter.h"
#include "RecordText.h"

dbf::Result TableDumper::dump(dbf::Table& table, std::ostream& out) const
{
    if (auto r = table.setTag(m_options.tag); !r) return r;
    if (!m_options.filter.empty()) {
        if (auto r = table.setFilter(m_options.filter); !r) return r;
        // The case setting is given before filtering is switched on.
        table.setFilterCaseInsensitive(m_options.caseInsensitive);
        if (auto r = table.setFiltered(true); !r) return r;
    }
    table.setShowDeleted(m_options.showDeleted);

    CsvWriter csv(out);
    std::vector<std::string> header = RecordText::fieldNames(table);
    if (m_options.showDeleted) header.insert(header.begin(), "_DELETED");
    csv.writeRow(header);

    // An empty table still gets its header line.
    if (table.isEmpty()) return dbf::Result::ok();
    if (auto r = table.first(); !r) return r;
    while (!table.eof()) {
        std::vector<std::string> row = RecordText::values(table);
        if (m_options.showDeleted) row.insert(row.begin(), table.isDeleted() ? "*" : "");
        csv.writeRow(row);
        // Eof from next ends the loop normally. Any other failure stops the dump, leaving the rows
        // already written.
        if (auto r = table.next(); !r && r.code() != dbf::ErrorCode::Eof) return r;
    }
    if (!out) return {dbf::ErrorCode::IoError, "writing the output failed"};
    return dbf::Result::ok();
}

dbf::Result TableDumper::dump(dbf::ReadOnlyTable& table, std::ostream& out) const
{
    if (auto r = table.setTag(m_options.tag); !r) return r;
    if (!m_options.filter.empty()) {
        if (auto r = table.setFilter(m_options.filter, m_options.caseInsensitive); !r) return r;
    }
    table.setShowDeleted(m_options.showDeleted);

    std::vector<dbf::RecNo> rows;
    if (auto r = table.rows(rows); !r) return r;
    const std::vector<dbf::FieldDef>& fields = table.fields();
    {
        CsvWriter csv(out);
        if (m_options.showDeleted) csv.field("_DELETED");
        for (const dbf::FieldDef& field : fields)
            csv.field(field.name);
        csv.endRow();
        // One buffer is reused for every value, so it is cleared before each field.
        std::string value;
        for (const dbf::RecNo recno : rows) {
            if (m_options.showDeleted) csv.field(table.isDeleted(recno) ? "*" : "");
            for (size_t f = 0; f < fields.size(); ++f) {
                value.clear();
                if (fields[f].type == dbf::FieldType::Memo) {
                    const std::string bytes = table.memo(recno, int(f));
                    // A memo that is not text is written as its size, such as "<1024 bytes>",
                    // instead of its bytes.
                    if (RecordText::isText(bytes))
                        table.appendMemoText(bytes, value);
                    else
                        value = "<" + std::to_string(bytes.size()) + " bytes>";
                } else {
                    table.appendText(recno, int(f), value);
                }
                csv.field(value);
            }
            csv.endRow();
        }
    }
    if (!out) return {dbf::ErrorCode::IoError, "writing the output failed"};
    return dbf::Result::ok();
}
