#pragma once

#include "dbf/Result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dbf {
class Table;
}

namespace statistics {

// The grouped count behind a distribution: every distinct non-empty value of one field with the
// number of rows holding it, how many such values there are and the sum of their counts. Rows with an
// empty value are left out of both, so shares refer to the rows that hold a value. Reads only.
class DistributionQuery
{
public:
    DistributionQuery();
    ~DistributionQuery();

    // "SELECT F,  COUNT(F)", "FROM T", "GROUP BY F" on three lines; table as sqlTableName gives it.
    static std::string text(const std::string& field, const std::string& table);
    // The result column holding the counts.
    static std::string countColumn(const std::string& field) { return "COUNT OF " + field; }

    // Runs the count over the tables of dir and keeps its rows, on the first row. On failure nothing
    // is kept and the engine's result is returned.
    dbf::Result run(const std::string& dir, const std::string& field, const std::string& table);
    void close();

    // The rows (field, "COUNT OF field") in ascending value order; null when nothing has run.
    dbf::Table* rows() const { return m_rows.get(); }
    int64_t values() const;
    int64_t total() const { return m_total; }

private:
    std::unique_ptr<dbf::Table> m_rows;
    int64_t m_total = 0;
};

} // namespace statistics
