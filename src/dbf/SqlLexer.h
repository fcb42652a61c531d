#pragma once

#include "Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

enum class SqlTokenKind
{
    Word,             // keyword or bare name: SELECT, TIP, Tip
    QuotedString,     // 'text' ('' for a quote): a literal, or a table name after FROM
    QuotedIdentifier, // "name" ("" for a double quote)
    Parameter,        // :Kezd (text holds the name without the colon)
    Number,           // 42, -7, 3.5
    Symbol,           // ( ) , * ; = <> < > <= >= and any other single character
    End,
};

struct SqlToken
{
    SqlTokenKind kind = SqlTokenKind::End;
    std::string text;
    size_t position = 0; // 1-based character offset, for messages
};

// Cuts a local SQL query into tokens; blanks and line breaks only separate. Refuses unclosed quotes.
class SqlLexer
{
public:
    static Result tokenize(std::string_view text, std::vector<SqlToken>& out);
};

} // namespace dbf
