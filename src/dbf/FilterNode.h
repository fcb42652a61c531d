#pragma once

#include "Filter.h"
#include "FilterComparison.h"
#include "StoredBytesMap.h"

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

private:
    bool compare(const FieldReader& record, bool caseInsensitive) const;

    // A comparison's verdicts per stored value, with case counting [0] and ignoring case [1], for
    // the comparisons that must decode a value (orderings, numbers): the fields records are
    // filtered on repeat few values, and decoding is what costs. Past the bound, or once most
    // lookups miss (a field of mostly distinct values), it stops remembering.
    static constexpr size_t MaxRemembered = 4096;
    static constexpr size_t CheckAfter = 1024;
    mutable std::array<StoredBytesMap<bool>, 2> m_verdicts;
    mutable std::array<size_t, 2> m_lookups{};
    mutable std::array<size_t, 2> m_hits{};
};

} // namespace dbf
