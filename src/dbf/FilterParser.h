#pragma once

#include "FilterLexer.h"
#include "FilterNode.h"
#include "Result.h"
#include "Schema.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbf {

// Recursive descent over the tokens of a record filter:
//   expression := [ any ]            any := all { Or all }
//   all := primary { And primary }   primary := '(' any ')' | operand op operand
// where an operand is a field (NAME or [NAME]) or a literal, and at least one side of a comparison
// should be a field (two literals compare with each other, once).
class FilterParser
{
public:
    FilterParser(const std::vector<FilterToken>& tokens, const std::vector<FieldDef>& fields);

    // out stays null for an empty expression.
    Result parse(std::unique_ptr<FilterNode>& out);

    // Parentheses deeper than this are refused; keeps hostile input from exhausting the stack.
    static constexpr int MaxDepth = 64;

private:
    struct Operand
    {
        int field = -1;      // index into the fields, or -1 for a literal
        std::string literal; // the literal's text
        std::string shown;   // as written, for messages
    };

    Result parseAny(int depth, std::unique_ptr<FilterNode>& out);
    Result parseAll(int depth, std::unique_ptr<FilterNode>& out);
    Result parsePrimary(int depth, std::unique_ptr<FilterNode>& out);
    Result parseComparison(std::unique_ptr<FilterNode>& out);
    Result parseOperand(std::string_view expected, Operand& out);

    const FilterToken& peek() const { return m_tokens[m_pos]; }
    const FilterToken& take() { return m_tokens[m_pos++]; }
    bool isKeyword(const FilterToken& token, std::string_view keyword) const;
    bool isConjunction(const FilterToken& token) const;
    int findField(std::string_view name) const;
    static std::string describe(const FilterToken& token);
    static std::string at(const FilterToken& token);
    static Result refuse(std::string message);

    const std::vector<FilterToken>& m_tokens;
    const std::vector<FieldDef>& m_fields;
    size_t m_pos = 0;
};

} // namespace dbf
