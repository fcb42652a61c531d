#pragma once

#include "dbf/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dbf {
class Table;
}

namespace statistics {

// What a category bound is: a date text "ÉÉÉÉ.HH.NN" compared as text, or a file size in bytes
// compared as a number.
enum class CategoryKind
{
    Date,
    Size,
};

// One category: both bounds inclusive, as the user typed them (blanks around trimmed). Size bounds
// hold whole numbers.
struct CategoryRange
{
    std::string lower;
    std::string upper;
};

// Counts the rows of a table whose field falls into each of a few ranges and keeps the counts in
// the scratch table Stat_tmp (SZOV = "lower - upper", TAR = count), one row per range. Ranges may
// overlap: a row inside two ranges counts in both. Rows with an empty value are in no range.
class CategoryCount
{
public:
    // Told about a pack of the scratch table that failed; the count goes on without it.
    using PackFailed = std::function<void(const dbf::Result&)>;

    // The four lines of the count for one range: "SELECT F, COUNT(F)", "FROM T",
    // "WHERE (F >= :Kezd) AND (F <= :Zar)", "GROUP BY F".
    static std::string text(const std::string& field, const std::string& table);

    // The rows of table (in dir) whose field lies in range.
    static dbf::Result count(const std::string& dir, const std::string& table, const std::string& field,
                             CategoryKind kind, const CategoryRange& range, int64_t& rows);

    // Empties the scratch table and packs it (it needs the table to itself). When that fails,
    // packFailed hears of it and the rows are deleted one by one instead, so they are gone all the
    // same and the table stays usable.
    static dbf::Result clearScratch(dbf::Table& scratch, const PackFailed& packFailed);

    // clearScratch, then one scratch row per range in the order given. Stops at the first failure
    // of a count (nothing is stored then) or of storing the rows.
    static dbf::Result run(dbf::Table& scratch, const std::string& dir, const std::string& table,
                           const std::string& field, CategoryKind kind,
                           const std::vector<CategoryRange>& ranges, const PackFailed& packFailed);
};

} // namespace statistics
