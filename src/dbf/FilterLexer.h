#pragma once

#include "Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

enum class FilterTokenKind
{
    Word,      // bare name or keyword: NEV, And, true
    Bracketed, // [COUNT OF TIP]: a name that holds blanks
    Quoted,    // 'text' with '' standing for one quote
    Number,    // 12, -3.5
    Operator,  // = <> < > <= >=
    Open,
    Close,
    End,
};

struct FilterToken
{
    FilterTokenKind kind = FilterTokenKind::End;
    std::string text;    // quoted: the literal's content; bracketed: the name inside
    size_t position = 0; // 1-based character offset, for messages
};

// Cuts a record-filter expression into tokens; refuses unbalanced quotes and brackets and characters
// the language has no use for.
class FilterLexer
{
public:
    static Result tokenize(std::string_view text, std::vector<FilterToken>& out);
};

} // namespace dbf
