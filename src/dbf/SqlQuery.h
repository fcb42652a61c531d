#pragma once

#include "FilterComparison.h"

#include <string>
#include <vector>

namespace dbf {

// One WHERE comparison, written with the field on the left.
struct SqlCondition
{
    std::string field;
    FilterOp op = FilterOp::Equal;
    bool isParameter = false;
    std::string value; // the parameter's name, or the literal's text
};

// The one query form local SQL runs: SELECT F, COUNT(F) FROM table [WHERE ...] GROUP BY F.
struct SqlQuery
{
    std::string field;                    // as written; matched to the table's fields without regard to case
    std::string table;                    // as written, quotes removed
    std::vector<SqlCondition> conditions; // all must hold
};

} // namespace dbf
