/*
 * Accepts exactly one query shape, SELECT F, COUNT(F) FROM table [WHERE conditions] GROUP BY F
 * [;], by recursive descent over the lexer's tokens, and fills the SqlQuery only when the whole
 * text matches. parse() drives readSelectList, readTable and readConditions in that order, each
 * consuming tokens through peek() and take() on the shared m_pos. WHERE yields a flat list of
 * comparisons joined by AND; parentheses only group and are flattened into the same list, up to
 * MaxDepth deep. Each refusal is an SqlSyntax result whose message names a position, and
 * unexpected() turns a known but unsupported keyword into its own explanation.
 */
#include "SqlParser.h"

#include <array>
#include <utility>

namespace dbf {

namespace {

std::string upper(std::string_view text)
{
    // Only ASCII a-z are raised; other bytes are left as they are, so names that differ only in
    // the case of non-ASCII letters do not compare equal.
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Words of SQL that this engine does not run, with what to tell the caller.
const std::array<std::pair<std::string_view, std::string_view>, 34>& unsupportedWords()
{
    // The declared size, 34, has to match the number of entries listed; the list serves both
    // isReserved() and the messages of unexpected().
    static const std::array<std::pair<std::string_view, std::string_view>, 34> words = {{
        {"JOIN", "joins are not supported"},
        {"INNER", "joins are not supported"},
        {"LEFT", "joins are not supported"},
        {"RIGHT", "joins are not supported"},
        {"FULL", "joins are not supported"},
        {"OUTER", "joins are not supported"},
        {"CROSS", "joins are not supported"},
        {"NATURAL", "joins are not supported"},
        {"ORDER", "ORDER BY is not supported: the result comes in ascending value order"},
        {"HAVING", "HAVING is not supported: filter the result table instead"},
        {"UNION", "UNION is not supported"},
        {"INTERSECT", "INTERSECT is not supported"},
        {"EXCEPT", "EXCEPT is not supported"},
        {"DISTINCT", "DISTINCT is not supported"},
        {"SUM", "the aggregate SUM is not supported: only COUNT"},
        {"AVG", "the aggregate AVG is not supported: only COUNT"},
        {"MIN", "the aggregate MIN is not supported: only COUNT"},
        {"MAX", "the aggregate MAX is not supported: only COUNT"},
        {"OR", "OR is not supported in WHERE: only AND"},
        {"NOT", "NOT is not supported in WHERE"},
        {"LIKE", "LIKE is not supported: compare with = <> < > <= >="},
        {"IN", "IN is not supported: compare with = <> < > <= >="},
        {"BETWEEN", "BETWEEN is not supported: use F >= :A AND F <= :B"},
        {"IS", "IS [NOT] NULL is not supported"},
        {"NULL", "NULL is not supported"},
        {"EXISTS", "subqueries are not supported"},
        {"SELECT", "subqueries are not supported"},
        {"AS", "aliases are not supported"},
        {"LIMIT", "LIMIT is not supported"},
        {"TOP", "TOP is not supported"},
        {"INSERT", "only SELECT queries are supported"},
        {"UPDATE", "only SELECT queries are supported"},
        {"DELETE", "only SELECT queries are supported"},
        {"DROP", "only SELECT queries are supported"},
    }};
    return words;
}

// Keywords of the supported form; never taken as a field name.
bool isReserved(std::string_view word)
{
    // Unsupported words are reserved too, so a bare column named ORDER or TOP can only be written
    // as a "quoted identifier".
    const std::string w = upper(word);
    for (const auto& [name, message] : unsupportedWords())
        if (w == name) return true;
    for (std::string_view k : {"FROM", "WHERE", "GROUP", "BY", "COUNT", "AND"})
        if (w == k) return true;
    return false;
}

bool isName(const SqlToken& token)
{
    // A quoted identifier is a name even when it spells a keyword; only bare words are checked
    // against the reserved list.
    return token.kind == SqlTokenKind::QuotedIdentifier ||
           (token.kind == SqlTokenKind::Word && !isReserved(token.text));
}

Result refuse(std::string message)
{
    return Result(ErrorCode::SqlSyntax, std::move(message));
}

std::string at(const SqlToken& token)
{
    return " at position " + std::to_string(token.position);
}

} // namespace

SqlParser::SqlParser(const std::vector<SqlToken>& tokens) : m_tokens(tokens) {}

Result SqlParser::parse(SqlQuery& out)
{
    // Resetting m_pos lets parse() run again over the same tokens; the query is built locally and
    // moved into out only at the end, so a refusal leaves out untouched.
    m_pos = 0;
    SqlQuery query;
    // The End token comes first only when the text was empty or all blanks.
    if (peek().kind == SqlTokenKind::End) return refuse("the query is empty");
    if (!isKeyword(peek(), "SELECT"))
        return peek().kind == SqlTokenKind::Word
                   ? refuse("only SELECT queries are supported, found '" + peek().text + "'")
                   : unexpected("SELECT");
    take();
    if (Result r = readSelectList(query); !r) return r;
    if (Result r = expectKeyword("FROM", "after the select list"); !r) return r;
    if (Result r = readTable(query.table); !r) return r;
    // A comma after the table name would start a second table.
    if (isSymbol(peek(), ",")) return refuse("joins are not supported: name one table" + at(peek()));
    if (isKeyword(peek(), "WHERE")) {
        take();
        if (Result r = readConditions(0, query.conditions); !r) return r;
    }
    // GROUP BY is required: a query without it stops here.
    if (Result r = expectKeyword("GROUP", "after the table"); !r) return r;
    if (Result r = expectKeyword("BY", "after GROUP"); !r) return r;
    std::string grouped;
    if (Result r = readName("the grouped field", grouped); !r) return r;
    // Names compare case-insensitively, so SELECT Tip, COUNT(tip) ... GROUP BY TIP is accepted and
    // query.field keeps "Tip" as written first.
    if (upper(grouped) != upper(query.field))
        return refuse("GROUP BY must name the selected field " + query.field + ", not " + grouped);
    if (isSymbol(peek(), ",")) return refuse("grouping by more than one field is not supported" + at(peek()));
    // One trailing semicolon is allowed; any token after it is refused below.
    if (isSymbol(peek(), ";")) take();
    if (peek().kind != SqlTokenKind::End) return unexpected("the end of the query");
    out = std::move(query);
    return Result::ok();
}

Result SqlParser::readSelectList(SqlQuery& out)
{
    if (isSymbol(peek(), "*"))
        return refuse("SELECT * is not supported: select the grouped field and its COUNT");
    // COUNT is reserved and so never read as a name; checking it here gives a clearer message than
    // readName's generic one.
    if (isKeyword(peek(), "COUNT")) return refuse("the grouped field must come first: SELECT F, COUNT(F)");
    if (Result r = readName("the grouped field", out.field); !r) return r;
    if (isKeyword(peek(), "FROM")) return refuse("COUNT(" + out.field + ") is missing from the select list");
    if (Result r = expectSymbol(",", "after the grouped field"); !r) return r;
    // After the comma a name, not COUNT, means a second selected field, e.g. SELECT A, B,
    // COUNT(A).
    if (isName(peek()))
        return refuse("selecting more than one field besides COUNT is not supported" + at(peek()));
    if (Result r = expectKeyword("COUNT", "after the comma"); !r) return r;
    if (Result r = expectSymbol("(", "after COUNT"); !r) return r;
    if (isSymbol(peek(), "*"))
        return refuse("COUNT(*) is not supported: count the grouped field, COUNT(" + out.field + ")");
    std::string counted;
    if (Result r = readName("the counted field", counted); !r) return r;
    // The counted field must be the grouped one: SELECT A, COUNT(B) is refused.
    if (upper(counted) != upper(out.field))
        return refuse("COUNT must count the selected field " + out.field + ", not " + counted);
    if (Result r = expectSymbol(")", "after the counted field"); !r) return r;
    if (isSymbol(peek(), ",")) return refuse("only one field and its COUNT can be selected" + at(peek()));
    return Result::ok();
}

Result SqlParser::readTable(std::string& out)
{
    const SqlToken& token = peek();
    if (isSymbol(token, "(")) return refuse("subqueries are not supported" + at(token));
    // A table may be a 'quoted string', a "quoted identifier" or a bare unreserved word; its text
    // is kept without the quotes.
    if (token.kind != SqlTokenKind::QuotedString && !isName(token)) return unexpected("a table name");
    // An empty quoted token, '' or "", reaches here with empty text.
    if (token.text.empty()) return refuse("the table name is empty" + at(token));
    out = take().text;
    return Result::ok();
}

Result SqlParser::readConditions(int depth, std::vector<SqlCondition>& out)
{
    for (;;) {
        if (Result r = readCondition(depth, out); !r) return r;
        if (!isKeyword(peek(), "AND")) break;
        take();
    }
    // OR and NOT are in the unsupported list, so unexpected() answers with their specific messages
    // rather than "expected AND".
    if (isKeyword(peek(), "OR") || isKeyword(peek(), "NOT")) return unexpected("AND");
    return Result::ok();
}

Result SqlParser::readCondition(int depth, std::vector<SqlCondition>& out)
{
    if (isSymbol(peek(), "(")) {
        const SqlToken& open = take();
        // depth counts the parentheses already open; the one just taken makes it depth + 1, so
        // with MaxDepth 2, "((a = 1))" passes and a third level is refused.
        if (depth + 1 > MaxDepth)
            return refuse("parentheses are nested more than " + std::to_string(MaxDepth) + " deep");
        if (Result r = readConditions(depth + 1, out); !r) return r;
        if (!isSymbol(peek(), ")"))
            return peek().kind == SqlTokenKind::End ? refuse("the '('" + at(open) + " is not closed")
                                                    : unexpected("')'");
        take();
        return Result::ok();
    }
    Operand left;
    if (Result r = readOperand(left); !r) return r;
    const SqlToken& opToken = peek();
    auto op =
        opToken.kind == SqlTokenKind::Symbol ? FilterComparison::parseOperator(opToken.text) : std::nullopt;
    // "!=" is taken as NotEqual in addition to whatever parseOperator() accepts.
    if (opToken.kind == SqlTokenKind::Symbol && opToken.text == "!=") op = FilterOp::NotEqual;
    if (!op) return unexpected("a comparison operator (= <> < > <= >=)");
    take();
    Operand right;
    if (Result r = readOperand(right); !r) return r;

    auto isField = [](const Operand& o) {
        return o.kind == SqlTokenKind::Word || o.kind == SqlTokenKind::QuotedIdentifier;
    };
    if (isField(left) && isField(right))
        return refuse("comparing two fields (" + left.text + ", " + right.text + ") is not supported");
    // Two values, as in 1 = 1, are refused as well as two fields.
    if (!isField(left) && !isField(right)) return refuse("a condition must compare a field" + at(opToken));
    const bool fieldLeft = isField(left);
    const Operand& field = fieldLeft ? left : right;
    const Operand& value = fieldLeft ? right : left;
    SqlCondition condition;
    condition.field = field.text;
    // When the value comes first, as in 5 < N, the field is stored first and the operator goes
    // through mirrored().
    condition.op = fieldLeft ? *op : FilterComparison::mirrored(*op);
    condition.isParameter = value.kind == SqlTokenKind::Parameter;
    // The value keeps the token's text: a parameter's name without its colon, a string without its
    // quotes, a number as written.
    condition.value = value.text;
    out.push_back(std::move(condition));
    return Result::ok();
}

Result SqlParser::readOperand(Operand& out)
{
    const SqlToken& token = peek();
    if (token.kind == SqlTokenKind::Parameter || token.kind == SqlTokenKind::QuotedString ||
        token.kind == SqlTokenKind::Number || isName(token)) {
        out = {token.kind, token.text};
        take();
        return Result::ok();
    }
    return unexpected("a field, a :parameter or a value");
}

Result SqlParser::expectKeyword(std::string_view keyword, std::string_view where)
{
    // The message reads like "expected FROM after the select list ...".
    if (!isKeyword(peek(), keyword)) return unexpected(std::string(keyword) + " " + std::string(where));
    take();
    return Result::ok();
}

Result SqlParser::expectSymbol(std::string_view symbol, std::string_view where)
{
    if (!isSymbol(peek(), symbol)) return unexpected("'" + std::string(symbol) + "' " + std::string(where));
    take();
    return Result::ok();
}

Result SqlParser::readName(std::string_view what, std::string& out)
{
    // An empty "" identifier is refused as well as a non-name.
    if (!isName(peek()) || peek().text.empty()) return unexpected(what);
    out = take().text;
    return Result::ok();
}

Result SqlParser::unexpected(std::string_view expected) const
{
    const SqlToken& token = peek();
    // An unsupported keyword found where something else was expected explains itself instead of
    // yielding "expected X".
    if (token.kind == SqlTokenKind::Word) {
        const std::string w = upper(token.text);
        for (const auto& [name, message] : unsupportedWords())
            if (w == name) return refuse(std::string(message) + at(token));
    }
    if (token.kind == SqlTokenKind::End)
        return refuse("expected " + std::string(expected) + ", but the query ends");
    return refuse("expected " + std::string(expected) + at(token) + ", found '" + token.text + "'");
}

bool SqlParser::isKeyword(const SqlToken& token, std::string_view keyword) const
{
    // The keyword argument must be given in upper case, since only the token's text is raised.
    return token.kind == SqlTokenKind::Word && upper(token.text) == keyword;
}

bool SqlParser::isSymbol(const SqlToken& token, std::string_view symbol) const
{
    return token.kind == SqlTokenKind::Symbol && token.text == symbol;
}

} // namespace dbf
