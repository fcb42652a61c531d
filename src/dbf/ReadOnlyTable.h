#pragma once

#include "Filter.h"
#include "Result.h"
#include "Schema.h"
#include "Table.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class FileSystem;

// A table read once for reading out (the companion's dump, exports, printed lists): records in a
// tag's order through a filter, field texts appended to the caller's buffer. Opening changes no
// file, unlike a cursor: the .dbf and .dbt are opened for reading only, no journal is played back,
// and a stale .mdx is not rewritten (the orders are built in memory instead).
class ReadOnlyTable
{
public:
    explicit ReadOnlyTable(FileSystem* fs = nullptr);
    ~ReadOnlyTable();
    ReadOnlyTable(const ReadOnlyTable&) = delete;
    ReadOnlyTable& operator=(const ReadOnlyTable&) = delete;

    // Tags come from the table's .mdx, as for a cursor without tag definitions.
    Result open(const std::string& dbfPath);

    const std::vector<FieldDef>& fields() const;
    std::vector<TagDef> tags() const;

    // "" = physical order; NoSuchIndex for a tag the table lacks.
    Result setTag(std::string_view name);
    // Checked like Table::setFilter; "" = every record.
    Result setFilter(std::string_view expression, bool caseInsensitive);
    void setShowDeleted(bool on);

    // The records to read out, in order: live ones (or all) that pass the filter. A filter is
    // tested in file order, reading the table in large pieces; when it leaves a small part of the
    // table, only those records are kept and put in the tag's order, so neither the whole table
    // nor the tag's whole order needs reading.
    Result rows(std::vector<RecNo>& out) const;

    // For the records rows() gave; any other record is read when first asked for (and reads as
    // blank should that fail).
    bool isDeleted(RecNo recno) const;
    // Appends the field's text as Table::text gives it (memos: their text, right-trimmed).
    void appendText(RecNo recno, int field, std::string& out) const;
    // A memo field's bytes exactly as stored; empty when blank or unreadable.
    std::string memo(RecNo recno, int field) const;
    // Appends memo bytes (as memo() gave them) as text, the way appendText gives a memo field, so
    // a caller that looked at the bytes need not read the memo again.
    void appendMemoText(std::string_view bytes, std::string& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dbf
