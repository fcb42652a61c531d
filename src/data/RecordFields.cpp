/*
 * Reads a table's current record into name and text pairs in field order. current() gives the
 * values as the cursor shows them now, and stored() gives the values of the posted record at the
 * same record number. differences() compares two such lists position by position and turns each
 * pair whose text differs into a field change.
 */
#include "RecordFields.h"

#include "dbf/Table.h"

namespace data {

RecordFields::Values RecordFields::current(const dbf::Table& table)
{
    Values values;
    values.reserve(table.fields().size());
    for (const dbf::FieldDef& field : table.fields())
        values.emplace_back(field.name, table.text(field.name));
    return values;
}

RecordFields::Values RecordFields::stored(const dbf::Table& table)
{
    Values values;
    values.reserve(table.fields().size());
    const dbf::RecNo recno = table.recNo();
    const auto& fields = table.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        // Reads by record number and field index, so it gets the posted values and not the edit
        // buffer.
        std::string text = table.textAt(recno, int(i));
        // As text() gives a memo: without the blanks and NULs some tools pad it with.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
            text.pop_back();
        values.emplace_back(fields[i].name, std::move(text));
    }
    return values;
}

std::vector<FieldChange> RecordFields::differences(const Values& before, const Values& after)
{
    std::vector<FieldChange> changes;
    // Pairs by index and stops at the shorter list. For example, before {A:"x", B:"y"} and after
    // {A:"x", B:"z"} give one change, B from "y" to "z".
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].second == after[i].second) continue;
        changes.push_back({QString::fromStdString(after[i].first), QString::fromStdString(before[i].second),
                           QString::fromStdString(after[i].second)});
    }
    return changes;
}

} // namespace data
