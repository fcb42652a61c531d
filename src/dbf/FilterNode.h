#pragma once

#include "Filter.h"
#include "FilterComparison.h"

#include <array>
#include <memory>
#include <vector>

namespace dbf {

// One node of a parsed filter. And/Or chains are flat lists, so only parentheses add depth, and
// the parser bounds that.
struct FilterNode
{
    enum class Kind
    {
        All,        // And of the children
        Any,        // Or of the children
        Comparison, // field op literal
        Constant,   // literal op literal: decided when the expression is read
    };

    Kind kind = Kind::Constant;
    std::vector<std::unique_ptr<FilterNode>> children;
    FilterComparison comparison;
    std::array<bool, 2> constant{}; // outcome with case counting [0] and ignoring case [1]

    bool matches(const FieldReader& record, bool caseInsensitive) const;
};

} // namespace dbf
