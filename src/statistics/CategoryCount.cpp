/*
 * Counts, for each range, the rows of a table whose field lies inside it. It runs a grouped local
 * SQL query with :Kezd and :Zar bound to the range's bounds and sums the per-value counts. run
 * first empties the scratch table and does every count before storing anything. It then writes all
 * rows in one batch, which is rolled back on any failure. Clearing prefers an exclusive empty and
 * falls back to deleting row by row when the table cannot be had exclusively.
 */
#include "CategoryCount.h"

#include "dbf/LocalSql.h"
#include "dbf/Table.h"

#include <charconv>
#include <memory>

namespace statistics {

namespace {

dbf::Result parameter(CategoryKind kind, const std::string& text, dbf::SqlParam& value)
{
    // Date bounds are bound as text, so the query compares them as strings.
    if (kind == CategoryKind::Date) {
        value = text;
        return {};
    }
    int64_t number = 0;
    // The whole text must parse. "12kb" stops at 'k' and is rejected, and so are an empty text, a
    // leading '+' or a space.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return {dbf::ErrorCode::InvalidParam, "not a whole number: " + text};
    value = number;
    return {};
}

} // namespace

std::string CategoryCount::text(const std::string& field, const std::string& table)
{
    // Field and table are pasted into the SQL text; only the bounds travel as parameters. For
    // example, text("F", "T") gives the four lines with F in SELECT, COUNT, WHERE and GROUP BY.
    return "SELECT " + field + ", COUNT(" + field + ")\nFROM " + table + "\nWHERE (" + field +
           " >= :Kezd) AND (" + field + " <= :Zar)\nGROUP BY " + field;
}

dbf::Result CategoryCount::count(const std::string& dir, const std::string& table, const std::string& field,
                                 CategoryKind kind, const CategoryRange& range, int64_t& rows)
{
    rows = 0;
    dbf::SqlParams params;
    if (auto r = parameter(kind, range.lower, params["Kezd"]); !r) return r;
    if (auto r = parameter(kind, range.upper, params["Zar"]); !r) return r;
    std::unique_ptr<dbf::Table> result;
    if (auto r = dbf::runLocalSql(dir, text(field, table), params, result); !r) return r;
    // The count column is looked up by the name "COUNT OF " followed by the field.
    const int column = result->fieldIndex("COUNT OF " + field);
    // The query returns one row per distinct value in range, so summing gives the total. For
    // example, values 3, 3 and 5 give rows (3, 2) and (5, 1), and rows becomes 3.
    for (int64_t row = 0, n = result->recordCount(); row < n; ++row) {
        const std::string value = result->textAt(result->recordAt(row), column);
        // An empty count cell is skipped rather than parsed.
        if (!value.empty()) rows += std::stoll(value);
    }
    return {};
}

dbf::Result CategoryCount::clearScratch(dbf::Table& scratch, const PackFailed& packFailed)
{
    // A pending insert or edit is dropped first, because the close that follows needs the table in
    // browse state.
    if (scratch.state() != dbf::TableState::Browse)
        dbf::ignoreResult(scratch.cancel(),
                          "the scratch table is closed and emptied next, which drops the buffer either way");
    if (auto r = scratch.close(); !r) return r;
    // Emptying with the table to itself drops the rows and their space in one rewrite.
    dbf::Result emptied = scratch.open(dbf::OpenMode::Exclusive);
    // The empty is tried only when the exclusive open succeeded. A failure of either step reaches
    // packFailed with that step's result.
    if (emptied) emptied = scratch.empty();
    if (!emptied && packFailed) packFailed(emptied);
    // An exclusive open whose empty failed leaves the table open, so it is closed before the
    // shared reopen.
    if (scratch.isOpen()) {
        if (auto r = scratch.close(); !r) return r;
    }
    if (auto r = scratch.open(); !r) return r;
    if (emptied) return {};
    // Someone else holds the table: the old rows are deleted where they stand all the same, so the
    // new result never mixes with the last one.
    if (auto r = scratch.beginBatch(); !r) return r;
    // Always deletes the current first record until none remain. Any failure rolls back the batch
    // and returns that failure.
    while (scratch.recordCount() > 0) {
        dbf::Result r = scratch.first();
        if (r) r = scratch.remove();
        if (!r) {
            dbf::ignoreResult(scratch.rollbackBatch(), "clean-up after the failure being returned");
            return r;
        }
    }
    return scratch.commitBatch();
}

dbf::Result CategoryCount::run(dbf::Table& scratch, const std::string& dir, const std::string& table,
                               const std::string& field, CategoryKind kind,
                               const std::vector<CategoryRange>& ranges, const PackFailed& packFailed)
{
    if (auto r = clearScratch(scratch, packFailed); !r) return r;
    std::vector<int64_t> counts;
    // Every count runs before anything is written, so a failing count leaves the scratch table
    // empty.
    for (const CategoryRange& range : ranges) {
        int64_t rows = 0;
        if (auto r = count(dir, table, field, kind, range, rows); !r) return r;
        counts.push_back(rows);
    }
    // The rows of one result are stored together.
    dbf::Result r = scratch.beginBatch();
    // The loop and the commit stop at the first failed step, because each step runs only while r
    // holds success.
    for (size_t i = 0; r && i < ranges.size(); ++i) {
        r = scratch.append();
        // For example, bounds "10" and "20" are stored as "10 - 20".
        if (r) r = scratch.setText("SZOV", ranges[i].lower + " - " + ranges[i].upper);
        if (r) r = scratch.setInteger("TAR", counts[i]);
        if (r) r = scratch.post();
    }
    if (r) r = scratch.commitBatch();
    if (!r) {
        if (scratch.state() != dbf::TableState::Browse)
            dbf::ignoreResult(scratch.cancel(), "clean-up after the failure being returned");
        dbf::ignoreResult(scratch.rollbackBatch(), "clean-up after the failure being returned");
        return r;
    }
    // Leaves the cursor on the first stored row.
    dbf::ignoreResult(scratch.first(),
                      "the batch was committed and nothing is pending, so the move cannot be refused");
    return {};
}

} // namespace statistics
