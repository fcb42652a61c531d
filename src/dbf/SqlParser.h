#pragma once

#include "Result.h"
#include "SqlLexer.h"
#include "SqlQuery.h"

#include <string_view>
#include <vector>

namespace dbf {

// Reads the grouped-count query:
//   query      := SELECT name ',' COUNT '(' name ')' FROM table [ WHERE conditions ] GROUP BY name [ ';' ]
//   conditions := condition { AND condition }
//   condition  := '(' conditions ')' | operand op operand      (one operand a field)
//   operand    := name | :parameter | 'text' | number
// Anything else is refused with SqlSyntax naming what is not supported.
class SqlParser
{
public:
    explicit SqlParser(const std::vector<SqlToken>& tokens);

    Result parse(SqlQuery& out);

    static constexpr int MaxDepth = 32;

private:
    struct Operand
    {
        SqlTokenKind kind = SqlTokenKind::End;
        std::string text;
    };

    Result expectKeyword(std::string_view keyword, std::string_view where);
    Result expectSymbol(std::string_view symbol, std::string_view where);
    Result readName(std::string_view what, std::string& out);
    Result readTable(std::string& out);
    Result readConditions(int depth, std::vector<SqlCondition>& out);
    Result readCondition(int depth, std::vector<SqlCondition>& out);
    Result readOperand(Operand& out);
    Result readSelectList(SqlQuery& out);

    // The refusal for an unexpected token: names the unsupported feature when it is one.
    Result unexpected(std::string_view expected) const;

    const SqlToken& peek() const { return m_tokens[m_pos]; }
    const SqlToken& take() { return m_tokens[m_pos++]; }
    bool isKeyword(const SqlToken& token, std::string_view keyword) const;
    bool isSymbol(const SqlToken& token, std::string_view symbol) const;

    const std::vector<SqlToken>& m_tokens;
    size_t m_pos = 0;
};

} // namespace dbf
