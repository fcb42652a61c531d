/*
 * Builds the grouped count of one field, runs it through the local SQL engine, filters out the
 * zero-count group and sums the remaining counts. run replaces what close drops; values and total
 * read the kept result. A failed run keeps nothing.
 */
#include "DistributionQuery.h"

#include "dbf/LocalSql.h"
#include "dbf/Table.h"

namespace statistics {

DistributionQuery::DistributionQuery() = default;
DistributionQuery::~DistributionQuery() = default;

std::string DistributionQuery::text(const std::string& field, const std::string& table)
{
    // For example, field PTIP and table '2008_Ikt' give "SELECT PTIP,  COUNT(PTIP)\nFROM
    // '2008_Ikt'\nGROUP BY PTIP".
    return "SELECT " + field + ",  COUNT(" + field + ")\nFROM " + table + "\nGROUP BY " + field;
}

dbf::Result DistributionQuery::run(const std::string& dir, const std::string& field, const std::string& table)
{
    // Dropping the old rows first means a failure leaves rows() null, values() 0 and total() 0.
    close();
    std::unique_ptr<dbf::Table> rows;
    dbf::Result r = dbf::runLocalSql(dir, text(field, table), {}, rows);
    // Empty values form one group counted 0; it is no value of the distribution.
    const std::string count = countColumn(field);
    if (r) r = rows->setFilter("[" + count + "] > 0");
    if (r) r = rows->setFiltered(true);
    if (!r) return r;

    const int column = rows->fieldIndex(count);
    int64_t total = 0;
    // Only rows that pass the filter are summed; for example, counts 5, 3 and 2 give a total of
    // 10. An empty count text adds nothing.
    for (int64_t row = 0, n = rows->recordCount(); row < n; ++row) {
        const std::string value = rows->textAt(rows->recordAt(row), column);
        if (!value.empty()) total += std::stoll(value);
    }
    dbf::ignoreResult(rows->first(),
                      "a query result held in memory has no edit to post, so the move cannot be refused");
    // Rows and total are stored only after every step has succeeded.
    m_rows = std::move(rows);
    m_total = total;
    return {};
}

void DistributionQuery::close()
{
    m_rows.reset();
    m_total = 0;
}

int64_t DistributionQuery::values() const
{
    return m_rows ? m_rows->recordCount() : 0;
}

} // namespace statistics
