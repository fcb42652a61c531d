/*
 * Runs the lexer and then the parser over the table's fields, and keeps the parsed tree's root
 * only when both steps succeed. Matching hands each record to that root, and a filter without a
 * root accepts every record.
 */
#include "Filter.h"

#include "FilterLexer.h"
#include "FilterNode.h"
#include "FilterParser.h"

namespace dbf {

Filter::Filter() = default;
Filter::~Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

Result Filter::parse(std::string_view expression, const std::vector<FieldDef>& fields, Filter& out)
{
    std::vector<FilterToken> tokens;
    if (Result r = FilterLexer::tokenize(expression, tokens); !r) return r;
    std::unique_ptr<FilterNode> root;
    if (Result r = FilterParser(tokens, fields).parse(root); !r) return r;
    out.m_root = std::move(root);
    return Result::ok();
}

bool Filter::isEmpty() const
{
    return !m_root;
}

bool Filter::matches(const FieldReader& record, bool caseInsensitive) const
{
    return !m_root || m_root->matches(record, caseInsensitive);
}

} // namespace dbf
